#include "world/EventOut.h"

namespace qs {

EventOut::EventOut() {
    setType(OUT_EVENT);
}

} // namespace qs
