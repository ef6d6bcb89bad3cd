/*
 * Each request is one sent message, so nothing is kept here between calls.
 */
#include "platform/controls/edit_box_calls.h"

#include "platform/controls/edit_messages.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"

#include <cstdint>

namespace platform {

namespace {

constexpr int WheelNotch = 120;

} // namespace

bool EditHidesRows(WindowHandle box) {
    return SendMessage(box, EditMsg::HiddenRows, 0, 0) != 0;
}

void EditTurnWheel(WindowHandle box, int notches) {
    // One notch down is -120, carried as 65416; the receiver reads it back as signed.
    const auto turn = static_cast<uint16_t>(notches * WheelNotch);
    SendMessage(box, Msg::MouseWheel, MakeWParam(0, turn), 0);
}

} // namespace platform
