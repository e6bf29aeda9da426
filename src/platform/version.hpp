#pragma once
// The program's version: the project's version, and the git commit it was built from (written
// into a generated source file at every build, see cmake/version.cmake).
#include <string>

namespace zestrel::platform {

/// The project's version, "0.1.0".
const char* projectVersion();
/// The commit the build was made from (12 hex digits, "+dirty" when the tree had changes), or
/// empty when it was not built from a git checkout.
const char* gitCommit();
/// "0.1.0 (git 1a2b3c4d5e6f)", or "0.1.0" without a commit.
std::string versionText();

}  // namespace zestrel::platform
