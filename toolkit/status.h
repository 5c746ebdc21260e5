// Status codes of toolkit objects.
//
// ReportError stores the code and, when code mod 10000 is not 0, calls the
// object's ErrorHandler (unit number, code by reference, message). Codes from
// 10000 to below 40000 are then cleared: they were only news. All others stay
// and fail the running operation until read with TakeStatus.
#pragma once

#include <functional>
#include <string>

#include "toolkit/status_codes.h"
#include "toolkit/types.h"

namespace fvx {

using ErrorHandler =
    std::function<void(int unit, StatusCode& code, const std::string& message)>;

// The default handler: a 700 Hz tone for 100 ms, no text.
void DefaultErrorHandler(int unit, StatusCode& code, const std::string& message);

class StatusHolder {
 public:
  explicit StatusHolder(int unit) : unit_(unit) {}
  virtual ~StatusHolder() = default;

  void ReportError(StatusCode code, const std::string& message);
  // Report a code of the status table with the table's message.
  void ReportError(StatusCode code);
  StatusCode TakeStatus() {
    StatusCode code = status_;
    status_ = 0;
    return code;
  }
  StatusCode Status() const { return status_; }
  void SetErrorHandler(ErrorHandler handler) { handler_ = std::move(handler); }
  int Unit() const { return unit_; }
  void SetUnit(int unit) { unit_ = unit; }

 private:
  int unit_;
  StatusCode status_ = 0;
  ErrorHandler handler_ = DefaultErrorHandler;
};

// The toolkit's start-up status: set to 8 when a constructor runs out of
// memory.
StatusCode& StartupStatus();

}  // namespace fvx
