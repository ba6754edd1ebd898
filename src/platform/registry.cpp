// The registry key software\vornex, kept inside the process: this platform has
// no machine-wide registry. Value names compare ignoring case, as registry
// value names do.
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace vel::platform {
namespace {

struct Value {
    std::string name;
    std::string data;
};

struct Key {
    bool exists = false;
    std::vector<Value> values;
};

Key &key() noexcept {
    // Built on first use, so no start-up order is needed.
    static Key k;
    return k;
}

// The result points into the vector, so adding or erasing a value can invalidate it.
Value *find(const char *name) noexcept {
    for (Value &v : key().values)
        if (strcasecmp(v.name.c_str(), name) == 0) return &v;
    return nullptr;
}

} // namespace

bool registry_key_exists() noexcept {
    return key().exists;
}

Lookup registry_get(const char *name, char *buffer, size_t capacity, size_t &stored_size) noexcept {
    stored_size = 0;
    const Value *v = key().exists ? find(name) : nullptr;
    if (!v) return Lookup::missing;
    // Set before the capacity check, so a too_long caller learns the room needed: "abc" gives 4.
    stored_size = v->data.size() + 1;
    if (stored_size > capacity) return Lookup::too_long;
    std::memcpy(buffer, v->data.c_str(), stored_size);
    return Lookup::found;
}

bool registry_set(const char *name, const char *value) noexcept {
    try {
        Key &k = key();
        // Comes before the null check, so even removing a value that is absent brings the key into
        // existence.
        k.exists = true;
        Value *v = find(name);
        if (!value) {
            // The distance from the start of the storage is the value's index.
            if (v) k.values.erase(k.values.begin() + (v - k.values.data()));
            return true;
        }
        if (v)
            v->data = value;
        else
            k.values.push_back(Value{name, value});
        return true;
    } catch (...) {
        // Running out of memory ends here as false; the key still exists afterwards.
        return false;
    }
}

void registry_clear() noexcept {
    Key &k = key();
    k.values.clear();
    // clear alone keeps the vector's capacity; this asks for it back.
    k.values.shrink_to_fit();
    k.exists = false;
}

} // namespace vel::platform
