// Registry store for POSIX systems, kept in files: one folder per key, one file per value holding the
// value's type and its bytes exactly. A write goes to a temporary file in the key's folder, is flushed
// and then renamed over the value, so a crash leaves either the old or the new value, never a mix.
//
// Names are encoded for the file system: ASCII letters are folded to lower case (Windows matches
// names without regard to case), letters, digits, space, '-' and '_' are kept, every other UTF-16
// unit becomes "%xxxx". No name can therefore contain '/', '.' or "..", or leave its key's folder.
//
// Callers: registry() on Linux; tests with their own root folder. GUI thread; allocates; disk I/O.
#pragma once

#include "platform/os/registry.h"

#include <string>

namespace tapestrine::os {

class FileRegistryStore final : public RegistryStore {
public:
    // root: the folder that stands for HKEY_CURRENT_USER; created on the first createKey.
    explicit FileRegistryStore(std::string root);

    // $XDG_CONFIG_HOME/tapestrine-registry, with ~/.config in place of an unset or relative
    // XDG_CONFIG_HOME; empty when neither it nor HOME gives an absolute folder.
    static std::string defaultRoot();

    std::unique_ptr<RegistryKey> openKey(std::u16string_view path, RegAccess access) override;
    std::unique_ptr<RegistryKey> createKey(std::u16string_view path) override;

    // The file-system name of a key or value name (exposed for tests).
    static std::string encodeName(std::u16string_view name);
    // Folder of a key path below the root, or empty when the path is malformed.
    std::string keyFolder(std::u16string_view path) const;

    // Called in set() after the temporary file is complete and before it is renamed over the value;
    // lets a test end the process at the worst moment. nullptr removes it.
    static void setBeforeRenameHookForTesting(void (*hook)());

private:
    class Key;
    std::string root_;
};

}  // namespace tapestrine::os
