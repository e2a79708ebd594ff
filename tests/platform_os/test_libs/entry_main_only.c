/* Test library: a plug-in entry exported only under the old name "main". */
#include <stdint.h>

__attribute__((visibility("default"))) void* main(void* host) {
    (void)host;
    return (void*)(uintptr_t)0x6D61696E; /* "main" */
}
