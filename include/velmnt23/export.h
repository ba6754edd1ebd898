/** \file
 * Export and linkage macros shared by every public header of the library. */
#ifndef VELMNT23_EXPORT_H
#define VELMNT23_EXPORT_H

#if defined(VELMNT23_BUILDING)
#define VELMNT23_API __attribute__((visibility("default")))
#else
#define VELMNT23_API
#endif

#ifdef __cplusplus
#define VELMNT23_BEGIN_DECLS extern "C" {
#define VELMNT23_END_DECLS }
#define VELMNT23_NOEXCEPT noexcept
#else
#define VELMNT23_BEGIN_DECLS
#define VELMNT23_END_DECLS
#define VELMNT23_NOEXCEPT
#endif

#endif
