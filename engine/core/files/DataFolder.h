#pragma once

namespace qlx {

// The folder a leading "/" or "\" of a resource or file path stands for; the packs share it.
inline constexpr char kDataFolderName[] = "data";

}  // namespace qlx
