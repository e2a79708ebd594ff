// The platform registry on Linux: the file store under the user's configuration folder.
#include "platform/os/platform_services.h"
#include "platform/os/registry_file_store.h"

namespace tapestrine::os::platform {

RegistryStore& registryStore() {
    static FileRegistryStore store(FileRegistryStore::defaultRoot());
    return store;
}

}  // namespace tapestrine::os::platform
