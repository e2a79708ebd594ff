/*
 * Finds the editor's PNG images among the RCDATA resources of the module holding this code. A
 * function-local static table, built on the first lookup, pairs each id in kImageTable with its
 * locked resource bytes and size. Lookups then scan that table linearly.
 */
#include <windows.h>

#include <array>

#include "resources/embedded_images.h"
#include "resources/image_ids.h"

namespace tapestrine::resources {
namespace {

// The module (DLL or program) that this code, and with it the resources, was linked into.
HMODULE ownModule() {
    HMODULE module = nullptr;
    // Passing this function's own address selects the module it was linked into. The
    // unchanged-refcount flag means the handle needs no FreeLibrary.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ownModule), &module);
    return module;
}

struct ResourceTable {
    std::array<EmbeddedImage, kImageCount> images{};

    ResourceTable() {
        const HMODULE module = ownModule();
        for (int i = 0; i < kImageCount; ++i) {
            const int32_t id = kImageTable[i].id;
            images[size_t(i)] = {id, nullptr, 0};
            HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
            if (!res) continue;
            HGLOBAL data = LoadResource(module, res);
            const void* bytes = data ? LockResource(data) : nullptr;
            if (bytes) images[size_t(i)] = {id, static_cast<const unsigned char*>(bytes), SizeofResource(module, res)};
        }
    }
};

}  // namespace

const EmbeddedImage* findEmbeddedImage(int32_t id) noexcept {
    // Built once, on the first call. An id whose resource was not found or did not load keeps a
    // null png and is answered with null.
    static const ResourceTable table;
    for (const EmbeddedImage& e : table.images) {
        if (e.id == id) return e.png ? &e : nullptr;
    }
    return nullptr;
}

}  // namespace tapestrine::resources
