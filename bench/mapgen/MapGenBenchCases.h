#pragma once

namespace qlx::bench {

// Regenerates every golden case of seed 1 and compares it with its file; prints the first difference.
bool GoldenSeedOneMatches();
// Registers BM_MapGenSetting/<name> for each sample setting of the golden dumps.
void RegisterSettingBenchmarks();

}  // namespace qlx::bench
