/*
 * Joins the compile date and time of this source, so rebuilding only other sources leaves the
 * stamp unchanged.
 */
#include "client/app/BuildStamp.h"

namespace qlx {

std::string BuildStamp() { return std::string(__DATE__) + " " + __TIME__; }

}  // namespace qlx
