#pragma once
#include <string>

namespace NBSDK {

// Applies one answer of the configuration service to the dynamic variables.
class JSONUtils {
 public:
  // Updates a variable for every member of "res", in document order, choosing its registry by
  // the member's JSON type (a number with a decimal point or an exponent is a decimal), and
  // returns the "s_id" cohort identifier ("000" without one). A member that cannot be applied
  // stops the rest; those already applied stay.
  static std::string ExtractIDAndUpdateDynamicVariables(const std::string& json);
};

}  // namespace NBSDK
