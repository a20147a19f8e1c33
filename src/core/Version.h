/*
 * Declares the one accessor for the program's version text.
 */
#pragma once
namespace Quorvane::Core {
const char* VersionString();
}
