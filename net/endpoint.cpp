/*
 * Turns typed text into a host and a list of ports, or into one fault. ReadEndpoint trims the text
 * and finds where the host ends, by a leading bracket or by counting colons; At then judges the
 * two pieces and builds the result. The pieces are views into the caller's text until the host is
 * copied into a string.
 */
#include "endpoint.h"

#include <algorithm>
#include <optional>

namespace reversi::net {

namespace {
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view spaces = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(spaces);
    // Blank text leaves here, as substr throws when asked to start at npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// A port as typed: ASCII digits only, 1 to 65535.
std::optional<std::uint16_t> ReadPort(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Tested at each digit, so value stays below 655360 and a long run of digits cannot wrap
        // round to a valid port.
        if (value > 65535) return std::nullopt;
    }
    if (value == 0) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

EndpointReading Fault(EndpointFault fault) { return {{}, fault}; }

// The host, and the text after its colon if a port was typed.
EndpointReading At(std::string_view host, std::optional<std::string_view> port,
                   std::span<const std::uint16_t> bareHostPorts) {
    if (host.empty()) return Fault(EndpointFault::NoHost);
    // No port and an empty one differ: "example.org" gets the bare host's ports, "example.org:" is
    // a BadPort.
    if (!port) return {{std::string(host), {bareHostPorts.begin(), bareHostPorts.end()}}};
    const std::optional<std::uint16_t> number = ReadPort(*port);
    if (!number) return Fault(EndpointFault::BadPort);
    return {{std::string(host), {*number}}};
}
}  // namespace

EndpointReading ReadEndpoint(std::string_view text, std::span<const std::uint16_t> bareHostPorts) {
    text = Trimmed(text);
    if (text.empty()) return Fault(EndpointFault::NoHost);
    if (text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos) return Fault(EndpointFault::BadBrackets);
        // For [::1]:11000, close is 4, so host is ::1 and rest is :11000.
        const std::string_view host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (rest.empty()) return At(host, std::nullopt, bareHostPorts);
        if (rest.front() != ':') return Fault(EndpointFault::BadBrackets);
        return At(host, rest.substr(1), bareHostPorts);
    }
    // One colon separates a port; an IPv6 address has two or more.
    if (std::count(text.begin(), text.end(), ':') != 1) return At(text, std::nullopt, bareHostPorts);
    const auto colon = text.find(':');
    return At(text.substr(0, colon), text.substr(colon + 1), bareHostPorts);
}

}  // namespace reversi::net
