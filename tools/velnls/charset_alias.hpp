// The published names (SHIFT_JIS, ISO-8859-1, IBM037, ...) under which other converters
// know the built-in charsets, from the generated alias table.
#pragma once

#include <string>
#include <vector>

namespace velnls {

// The built-in charset that a published name stands for (case ignored); null when the
// name is no known alias.
const char *charset_for_alias(const std::string &name);

// Every alias of a built-in charset, in the table's order.
std::vector<std::string> aliases_of(const char *charset);

// Up to `count` built-in names and aliases, and the names in `more` (other names the
// caller accepts, such as UTF-8), nearest to name (by edit distance, case ignored),
// for a message about a name that was not found.
std::vector<std::string> nearest_charset_names(const std::string &name, size_t count = 3,
                                               const std::vector<std::string> &more = {});

} // namespace velnls
