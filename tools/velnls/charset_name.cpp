// Finding a built-in character set by the name a user typed.
#include "charset_name.hpp"

#include <cctype>
#include <cstring>

#include "velmnt23/locale.h"

namespace velnls {

int find_charset(const std::string &name) {
    for (int i = 0; lictbn[i]; ++i) {
        const char *n = lictbn[i]->name;
        if (std::strlen(n) != name.size()) continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k)
            same = std::toupper(static_cast<unsigned char>(name[k])) ==
                   std::toupper(static_cast<unsigned char>(n[k]));
        if (same) return i;
    }
    return -1;
}

} // namespace velnls
