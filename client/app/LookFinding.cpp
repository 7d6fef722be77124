/*
 * Builds a finding's text, with Line extending Identity so that both begin alike; empty parts drop
 * their separators.
 */
#include "client/app/LookFinding.h"

namespace qlx {

std::string LookFinding::Identity() const {
  std::string line = subject + " " + kind;
  if (!detail.empty()) line += " " + detail;
  return line;
}

std::string LookFinding::Line() const {
  std::string line = Identity();
  if (!figures.empty()) line += ": " + figures;
  return line;
}

}  // namespace qlx
