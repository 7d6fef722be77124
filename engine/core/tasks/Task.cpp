/*
 * Supplies default hooks: adding is accepted, while updating and removal do nothing.
 */
#include "engine/core/tasks/Task.h"

namespace qlx {

Task::Task(std::string name) : Named(std::move(name)) {}

Task::~Task() = default;

bool Task::OnAdd() { return true; }

void Task::Update() {}

void Task::OnRemove() {}

}  // namespace qlx
