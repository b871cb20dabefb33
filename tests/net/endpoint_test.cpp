// Reading the host box: a bare host at the match's ports, an explicit port,
// IPv6 addresses with and without brackets, and every kind of bad port.
#include <gtest/gtest.h>

#include <array>

#include "net/endpoint.h"

using namespace reversi::net;

namespace {
// Passed to ReadEndpoint as the ports of a host typed without one; Both holds the same two as the
// vector that an Endpoint is compared with.
constexpr std::array<std::uint16_t, 2> BareHostPorts{1000, 11000};
const std::vector<std::uint16_t> Both(BareHostPorts.begin(), BareHostPorts.end());
}  // namespace

TEST(Endpoint, ReadsTheHostBox) {
    struct Case {
        const char* typed;
        Endpoint expected;
    };
    // An explicit port replaces both defaults, so its list has one entry; leading zeros do not
    // count, 007 being 7. Without brackets, a single colon sets off a port, while two or more make
    // the whole text an address.
    const Case cases[] = {
        {"127.0.0.1", {"127.0.0.1", Both}},
        {"  example.org \t", {"example.org", Both}},
        {"127.0.0.1:11000", {"127.0.0.1", {11000}}},
        {"localhost:1", {"localhost", {1}}},
        {"host:65535", {"host", {65535}}},
        {"host:007", {"host", {7}}},
        {"::1", {"::1", Both}},
        {"fe80::1", {"fe80::1", Both}},
        {"fe80::1%eth0", {"fe80::1%eth0", Both}},
        {"::ffff:192.0.2.1", {"::ffff:192.0.2.1", Both}},
        {"2001:db8::1:5000", {"2001:db8::1:5000", Both}},  // an address, whatever its last group looks like
        {"[::1]", {"::1", Both}},
        {"[::1]:2000", {"::1", {2000}}},
        {"[fe80::1%eth0]:1000", {"fe80::1%eth0", {1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const EndpointReading reading = ReadEndpoint(c.typed, BareHostPorts);
        EXPECT_EQ(reading.fault, EndpointFault::None);
        EXPECT_EQ(reading.endpoint, c.expected);
    }
}

TEST(Endpoint, RefusesWhatNamesNoPlaceWithItsReason) {
    struct Case {
        const char* typed;
        EndpointFault fault;
    };
    // A missing host is reported even where the port is good, as in :1000. Port numbers run from 1
    // to 65535, so 0 and 65536 fall just outside, and the twenty-digit number must be refused
    // rather than wrap round to some valid port.
    const Case cases[] = {
        {"", EndpointFault::NoHost},
        {" \t ", EndpointFault::NoHost},
        {":1000", EndpointFault::NoHost},
        {"[]:1000", EndpointFault::NoHost},
        {"host:", EndpointFault::BadPort},
        {"host:0", EndpointFault::BadPort},
        {"host:65536", EndpointFault::BadPort},
        {"host:99999999999999999999", EndpointFault::BadPort},
        {"host:-1", EndpointFault::BadPort},
        {"host:+80", EndpointFault::BadPort},
        {"host:http", EndpointFault::BadPort},
        {"host:10 00", EndpointFault::BadPort},
        {"host:１０００", EndpointFault::BadPort},  // full-width digits
        {"[::1]:", EndpointFault::BadPort},
        {"[::1]:0", EndpointFault::BadPort},
        {"[::1", EndpointFault::BadBrackets},
        {"[::1]1000", EndpointFault::BadBrackets},
        {"[::1]x:1000", EndpointFault::BadBrackets},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const EndpointReading reading = ReadEndpoint(c.typed, BareHostPorts);
        // Only the fault is compared; what the endpoint holds after a refusal is left open.
        EXPECT_EQ(reading.fault, c.fault);
    }
}
