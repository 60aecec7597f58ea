#include "sim/sim_faults.h"

namespace orv {

Bytes applyAnswerFaults(const Answer& answer, const SimFaults& faults) {
  if (faults.silent) return {};
  Bytes out = answer.bytes;
  if (faults.wrongCheckByte && answer.hasCheckByte && !out.empty()) {
    out.back() ^= 0xFF;  // any other value; XOR keeps it different whatever it was
  }
  if (faults.cutAnswersTo && out.size() > *faults.cutAnswersTo) out.resize(*faults.cutAnswersTo);
  return out;
}

}  // namespace orv
