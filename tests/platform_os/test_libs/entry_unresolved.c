/* Test library: its entry calls a function that no library defines, so binding every symbol at load
   time must refuse it. */
void* missingHostFunction(void* host);

__attribute__((visibility("default"))) void* VSTPluginMain(void* host) { return missingHostFunction(host); }
