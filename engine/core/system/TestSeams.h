#pragma once

namespace qlx {

// Puts every replaceable seam (clock, random generator, GL table, hooks) back to its default and
// destroys the singletons. Called by the test main after each test; never by the program.
void ResetSeamsForTest();

}  // namespace qlx
