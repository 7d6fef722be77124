#pragma once

namespace qlx {

class DataGram;

// Whether a handler read its command's whole body. Leftover bytes get the warning line
// ":---->>>  Stream has unprocessed data: N"; the handler then skips its remaining steps.
bool CheckHandlerEnd(const DataGram& message);

}  // namespace qlx
