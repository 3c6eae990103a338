#include <cstring>

#include "platform/platform.h"
#include "platform/resources.h"

bool platformResource(const char* name, const uint8_t** data, size_t* size) {
    for (const ResourceEntry* const* slot = resourceTable; *slot != nullptr; ++slot) {
        const ResourceEntry* entry = *slot;
        if (std::strcmp(entry->name, name) == 0) {
            *data = entry->begin;
            *size = static_cast<size_t>(entry->end - entry->begin);
            return true;
        }
    }
    *data = nullptr;
    *size = 0;
    return false;
}
