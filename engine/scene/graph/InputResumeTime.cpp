/*
 * Holds one process-wide time in milliseconds; it starts at 0 and each Set overwrites the previous
 * value.
 */
#include "engine/scene/graph/InputResumeTime.h"

namespace qlx {

namespace {
uint64_t g_input_resume_time = 0;
}  // namespace

uint64_t InputResumeTime::Get() { return g_input_resume_time; }

void InputResumeTime::Set(uint64_t ms) { g_input_resume_time = ms; }

void InputResumeTime::ResetForTest() { g_input_resume_time = 0; }

}  // namespace qlx
