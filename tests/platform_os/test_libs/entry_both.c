/* Test library: exports both entry names with different answers, so a test sees which one a
   lookup picked. */
#include <stdint.h>

__attribute__((visibility("default"))) void* VSTPluginMain(void* host) {
    (void)host;
    return (void*)(uintptr_t)0x56535450; /* "VSTP" */
}

__attribute__((visibility("default"))) void* main(void* host) {
    (void)host;
    return (void*)(uintptr_t)0x6D61696E; /* "main" */
}
