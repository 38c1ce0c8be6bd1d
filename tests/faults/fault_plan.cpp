#include "fault_plan.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace tolvane_test {
namespace {

// The run reads on one thread while another writes: the plan's counts are
// kept under one lock.
std::mutex plan_lock;
FaultPlan active_plan;
std::vector<int> matched;  // calls each planned fault has matched
int struck = 0;

std::string base_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The file a descriptor was opened on, by the name the kernel keeps for it.
std::string file_of(int fd) {
  if (fd < 0) return {};
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  std::array<char, 4096> target{};
  const ssize_t length = ::readlink(link, target.data(), target.size() - 1);
  if (length <= 0) return {};
  return base_name(std::string_view(target.data(), static_cast<std::size_t>(length)));
}

// With first 3 and period 2, counts 3, 5 and 7 strike; testing the period first avoids a modulo by
// zero.
bool strikes(const PlannedFault& fault, int count) {
  if (count == fault.first) return true;
  return fault.period > 0 && count > fault.first && (count - fault.first) % fault.period == 0;
}

// Set while the plan judges a call: where every allocation passes the seam,
// the plan's own (a file's name) are not the code's, and are let through.
thread_local bool judging = false;

tolvane::CallFault planned_fault(tolvane::PlatformCall call, int fd, std::string_view path) {
  if (judging) return {};
  judging = true;
  struct Judged {
    ~Judged() { judging = false; }
  } judged;
  const std::lock_guard<std::mutex> guard(plan_lock);
  tolvane::CallFault result;
  std::string name;
  bool named = false;
  for (std::size_t i = 0; i < active_plan.size(); ++i) {
    const PlannedFault& fault = active_plan[i];
    if (fault.call != call) continue;
    if (!fault.file.empty()) {
      if (!named) {
        name = path.empty() ? file_of(fd) : base_name(path);
        named = true;
      }
      if (name != fault.file) continue;
    }
    if (!strikes(fault, ++matched[i])) continue;
    ++struck;
    if (fault.error != 0) result.error = fault.error;
    result.byte_limit = std::min(result.byte_limit, fault.byte_limit);
  }
  return result;
}

}  // namespace

void install_fault_plan(const FaultPlan& plan) {
  active_plan = plan;
  matched.assign(plan.size(), 0);
  struck = 0;
  tolvane::set_fault_source(planned_fault);
}

void remove_fault_plan() {
  tolvane::set_fault_source(nullptr);
  active_plan.clear();
  matched.clear();
}

int faults_struck() {
  const std::lock_guard<std::mutex> guard(plan_lock);
  return struck;
}

}  // namespace tolvane_test
