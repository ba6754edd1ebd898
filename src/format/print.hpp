// Internals of the formatted printer shared with its tests.
#pragma once

namespace vel::fmt {

// Turns the printer's shortcuts for common directives on (the default) or off
// for the calling thread. Off, every directive takes the general steps; the
// output is the same either way.
void use_fast_paths(bool on) noexcept;

} // namespace vel::fmt
