/*
 * Builds the one sentence that tells why a record was refused, from the item's number, its text
 * and the reason for the fault.
 */
#include "ui/RecordMessage.h"

namespace messages {

namespace {

std::string Reason(const reversi::RecordError& error) {
    using Fault = reversi::RecordFault;
    // The form changes only the reason for BadMove, as the two forms write their moves
    // differently.
    const bool transcript = error.form == reversi::RecordForm::Transcript;
    switch (error.fault) {
        // Gives the empty text at the end; RecordMessage() answers this fault before it asks for a
        // reason.
        case Fault::NoRecord: break;
        case Fault::BadSize: return "開頭必須是盤面大小，4 到 20 的整數";
        case Fault::BadMove:
            return transcript ? "棋步必須是 a1 到 h8 的格位（如 f5）" : "棋步必須是 B 或 W 加上格位（如 Bd3）或 pass";
        case Fault::OffBoard: {
            const std::string size = std::to_string(error.size);
            return "格位不在 " + size + "×" + size + " 的盤面上";
        }
        case Fault::Occupied: return "這一格已經有棋子";
        case Fault::NoCapture:
            return error.side == reversi::Side::Black ? "黑方下在這裡吃不到任何棋子" : "白方下在這裡吃不到任何棋子";
    }
    return {};
}

}  // namespace

std::string RecordMessage(const reversi::RecordError& error) {
    if (error.fault == reversi::RecordFault::NoRecord) return "剪貼簿裡沒有棋譜";
    // A transcript is counted in moves, the program's record in items.
    const char* unit = error.form == reversi::RecordForm::Transcript ? " 步「" : " 項「";
    return "棋譜第 " + std::to_string(error.token) + unit + error.shown + "」有誤：" + Reason(error);
}

}  // namespace messages
