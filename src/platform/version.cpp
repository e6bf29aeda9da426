/*
 * Joins the project's version and the build's commit into one text, leaving the commit part out
 * when it is empty.
 */
#include "platform/version.hpp"

namespace zestrel::platform {

std::string versionText() {
  const std::string commit = gitCommit();
  return commit.empty() ? std::string(projectVersion())
                        : std::string(projectVersion()) + " (git " + commit + ")";
}

}  // namespace zestrel::platform
