// Feeds arbitrary bytes to the record reader, as a paste from the clipboard
// would.  Every text is either read or refused, never both; a refusal names
// a token of the text and shows it short; a record that was read
// writes a text that reads back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/record.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reversi;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RecordReading reading = ReadRecord(text);
    Check(reading.record.has_value() != reading.error.has_value());
    if (reading.error) {
        const RecordError& error = *reading.error;
        Check(error.token >= 0);
        Check(error.token == 0 ? error.text.empty() : !error.text.empty() && text.find(error.text) != text.npos);
        Check(error.shown.size() < 100);
        return 0;
    }
    const GameRecord& record = *reading.record;
    Check(record.size >= MinBoardSize && record.size <= MaxBoardSize);
    Check(ReadRecord(FormatRecord(record)).record == record);
    return 0;
}
