// Status reporting of toolkit objects: see status.h for the rule.
#include "toolkit/status.h"

#include "toolkit/sound_time.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_state.h"

namespace fvx {

void DefaultErrorHandler(int /*unit*/, StatusCode& /*code*/,
                         const std::string& /*message*/) {
  if (!ToolkitSession::Active()) return;   // no device to beep on
  ToneOn(700);
  WaitMs(Milliseconds{100});
  ToneOff();
}

// The handler may change the code (it gets it by reference); what it leaves
// is what is stored and what decides the clearing.
void StatusHolder::ReportError(StatusCode code, const std::string& message) {
  status_ = code;
  if (code % 10000 != 0 && handler_) {
    handler_(unit_, code, message);
    status_ = code;
  }
  if (status::ClearedAfterReport(status_)) status_ = 0;
}

void StatusHolder::ReportError(StatusCode code) {
  ReportError(code, std::string(StatusMessage(code)));
}

StatusCode& StartupStatus() {
  static StatusCode without_session = 0;
  if (!ToolkitSession::Active()) return without_session;
  return ToolkitSession::Current().State().startup_status;
}

}  // namespace fvx
