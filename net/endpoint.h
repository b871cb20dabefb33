// Where a client connects: the host typed into the box "對方主機IP" and the
// ports to try there.  A bare host is tried at the match's ports in turn; a
// port typed after the host is the only one tried:
//
//   192.0.2.1, example.org          at each of the bare host's ports
//   ::1, fe80::1%eth0               the same: two colons or more make an
//                                   IPv6 address, never a port
//   192.0.2.1:11000, example.org:7  at that port alone
//   [::1]:11000, [::1]              an IPv6 address in brackets, with or
//                                   without its port
//
// No sockets and no name lookup here: the host is read, not checked.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace reversi::net {

struct Endpoint {
    std::string host;
    std::vector<std::uint16_t> ports;  // in the order they are tried
    friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

// Why the box names no place to connect to; the window has a message for each.
enum class EndpointFault {
    None,
    NoHost,       // nothing typed, or only a port
    BadPort,      // after the colon: not a number from 1 to 65535
    BadBrackets,  // a "[" without its "]", or something other than ":port" after it
};

struct EndpointReading {
    Endpoint endpoint;  // when fault is None
    EndpointFault fault = EndpointFault::None;
};

// Reads the box, spaces around the text ignored; `bareHostPorts` are the
// ports a bare host is tried at.
EndpointReading ReadEndpoint(std::string_view text, std::span<const std::uint16_t> bareHostPorts);

}  // namespace reversi::net
