/*
 * Tests the channel through which a second copy of the program asks the first to come forward. A
 * listener binds a datagram socket in the runtime folder, RequestForeground sends it a title, and
 * Poll hands waiting titles to a handler. Other copies are played by child processes, whose exit
 * code carries the result back. The tests also cover who may hold a name, what a leftover socket
 * means, and what happens to malformed or too many requests.
 */
#include "platform/system/instance_channel.h"
#include "platform/system/last_error.h"
#include "platform/system/named_mutex.h"
#include "tests/system/system_test_support.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

using platform::InstanceChannel;
using systemtest::PrivateRuntime;
using systemtest::RunInChild;

// Every test gets its own runtime folder, so the name "copies" can be reused without one test
// meeting another's socket.
class InstanceChannelTest : public ::testing::Test {
protected:
    // Spells out the channel's file name, its name plus ".channel", so that tests can inspect or
    // occupy that place directly.
    std::string SocketPath() const { return runtime.Dir() / "copies.channel"; }

    // Sends raw bytes to the channel's socket, as a peer that does not follow the format.
    void SendRaw(const std::string& bytes) const {
        // A datagram socket keeps message boundaries, so each call arrives as one request, even an
        // empty one.
        const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address field is a short fixed array; snprintf keeps within it and ends it with NUL.
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", SocketPath().c_str());
        EXPECT_EQ(sendto(fd, bytes.data(), bytes.size(), 0,
                         reinterpret_cast<const sockaddr*>(&address), sizeof(address)),
                  static_cast<ssize_t>(bytes.size()));
        close(fd);
    }

    // Polls once, so it returns no more than MaxRequestsPerPoll titles. They are copied into
    // strings because the view does not own its characters.
    std::vector<std::u16string> PollAll(InstanceChannel& channel) const {
        std::vector<std::u16string> titles;
        channel.Poll([&](std::u16string_view title) { titles.emplace_back(title); });
        return titles;
    }

    PrivateRuntime runtime;
};

TEST_F(InstanceChannelTest, AnotherProcessAsksToComeForward) {
    InstanceChannel channel;
    EXPECT_EQ(channel.FileDescriptor(), -1);
    ASSERT_TRUE(channel.Listen(u"copies"));
    struct stat info {};
    ASSERT_EQ(stat(SocketPath().c_str(), &info), 0);
    // Only the owner may read or write the socket.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The title holds an accented letter and a character outside the basic plane, which takes two
    // UTF-16 units, to show that both cross intact.
    EXPECT_EQ(RunInChild([] {
                  return InstanceChannel::RequestForeground(u"copies", u"Varnok \u00e9\U0001F600")
                             ? 0
                             : 1;
              }),
              0);
    // A timeout of zero is enough, as the child has already ended and its request is waiting.
    pollfd ready{channel.FileDescriptor(), POLLIN, 0};
    EXPECT_EQ(poll(&ready, 1, 0), 1);
    EXPECT_EQ(PollAll(channel), std::vector<std::u16string>{u"Varnok \u00e9\U0001F600"});
    // A delivered request is used up and does not come again.
    EXPECT_TRUE(PollAll(channel).empty());
}

// The start-up of a second copy: the guard is taken, so it asks the first copy to come forward
// and ends with 1.
TEST_F(InstanceChannelTest, SecondCopyAsksTheFirstAndEnds) {
    // Held by this process for the whole test, so that the child finds the name taken.
    const platform::MutexHandle guard = platform::CreateNamedMutex(u"start guard");
    ASSERT_EQ(platform::GetLastError(), platform::ErrorCode::Success);
    InstanceChannel windows;
    ASSERT_TRUE(windows.Listen(platform::TopLevelWindowsChannel));

    // The child follows the start-up steps and reads the error right after creating the mutex.
    // AccessDenied counts as a running copy too, since the name then exists but cannot be opened.
    EXPECT_EQ(RunInChild([] {
                  const platform::MutexHandle handle = platform::CreateNamedMutex(u"start guard");
                  const uint32_t error = platform::GetLastError();
                  if (handle == nullptr || (error != platform::ErrorCode::AlreadyExists &&
                                            error != platform::ErrorCode::AccessDenied))
                      return 0; // would go on as the only copy
                  InstanceChannel::RequestForeground(platform::TopLevelWindowsChannel, u"Varnok");
                  return 1;
              }),
              1);
    EXPECT_EQ(PollAll(windows), std::vector<std::u16string>{u"Varnok"});
    platform::CloseNamedMutex(guard);
}

TEST_F(InstanceChannelTest, OneListenerPerName) {
    InstanceChannel first;
    ASSERT_TRUE(first.Listen(u"copies"));
    // The name is refused to the same object, to another object and to another process alike.
    EXPECT_FALSE(first.Listen(u"copies"));
    InstanceChannel second;
    EXPECT_FALSE(second.Listen(u"copies"));
    EXPECT_EQ(RunInChild([] {
                  InstanceChannel inChild;
                  return inChild.Listen(u"copies") ? 1 : 0;
              }),
              0);
    // A refused Listen leaves the object usable for a different name.
    EXPECT_TRUE(second.Listen(u"other copies"));

    first.Close();
    // Close removes the socket file, after which requests fail and the name is free for a new
    // listener.
    EXPECT_NE(access(SocketPath().c_str(), F_OK), 0);
    EXPECT_FALSE(InstanceChannel::RequestForeground(u"copies", u"Varnok"));
    InstanceChannel third;
    EXPECT_TRUE(third.Listen(u"copies"));
    EXPECT_TRUE(InstanceChannel::RequestForeground(u"copies", u"Varnok"));
    EXPECT_EQ(PollAll(third).size(), 1u);
}

TEST_F(InstanceChannelTest, SocketLeftByAnEndedListenerIsReplaced) {
    // Static, because a local object would be destroyed when the lambda returns, before the
    // process ends.
    EXPECT_EQ(RunInChild([] {
                  static InstanceChannel leftOpen; // the process ends without closing it
                  return leftOpen.Listen(u"copies") ? 0 : 1;
              }),
              0);
    // Confirms the starting point: the socket file has outlived its listener.
    ASSERT_EQ(access(SocketPath().c_str(), F_OK), 0);
    InstanceChannel channel;
    // Listen has to tell this abandoned socket from one in use, which it must refuse.
    ASSERT_TRUE(channel.Listen(u"copies"));
    EXPECT_TRUE(InstanceChannel::RequestForeground(u"copies", u"Varnok"));
    EXPECT_EQ(PollAll(channel), std::vector<std::u16string>{u"Varnok"});
}

TEST_F(InstanceChannelTest, SomethingElseAtTheSocketPathIsLeftAlone) {
    runtime.Dir().File("copies.channel", "keep me");
    InstanceChannel channel;
    // A regular file at the path is no leftover socket, so Listen fails instead of replacing it.
    EXPECT_FALSE(channel.Listen(u"copies"));
    struct stat info {};
    ASSERT_EQ(stat(SocketPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST_F(InstanceChannelTest, RequestsAreCheckedBeforeSending) {
    EXPECT_FALSE(InstanceChannel::RequestForeground(u"copies", u"Varnok")); // nobody listens
    InstanceChannel channel;
    ASSERT_TRUE(channel.Listen(u"copies"));
    // The limit is inclusive and counts UTF-16 units: MaxTitleLength accented letters pass, though
    // each needs two bytes, and one unit more is refused.
    const std::u16string longest(InstanceChannel::MaxTitleLength, u'\u00e9');
    const std::u16string tooLong(InstanceChannel::MaxTitleLength + 1, u'x');
    const struct {
        const char16_t* name;
        const char16_t* title;
        bool sent;
    } cases[] = {
        {u"copies", longest.c_str(), true},
        {u"copies", tooLong.c_str(), false},
        {u"copies", u"", false},
        {u"copies", nullptr, false},
        {nullptr, u"Varnok", false},
        {u"someone else", u"Varnok", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstanceChannel::RequestForeground(c.name, c.title), c.sent);
    // Only the accepted request has reached the channel.
    EXPECT_EQ(PollAll(channel), std::vector<std::u16string>{longest});
}

// A request is the text "come forward: " followed by the title in UTF-16, low byte first, so
// O\0K\0 reads as "OK". The s suffix on the literals keeps the bytes after an embedded NUL, which
// a plain C string would lose.
TEST_F(InstanceChannelTest, MalformedRequestsAreDropped) {
    InstanceChannel channel;
    ASSERT_TRUE(channel.Listen(u"copies"));
    using namespace std::string_literals;
    SendRaw("");
    SendRaw("come forward: ");                          // no title
    SendRaw("come forward: V\0a"s);                     // odd length
    SendRaw("go away: V\0a\0"s);                        // wrong request
    SendRaw("come forward: V\0\0\0a\0"s);               // NUL inside the title
    SendRaw("come forward: " + std::string(4000, 'a')); // longer than any title
    // The one valid request comes last, to show that the dropped ones before it do not stop the
    // reading.
    SendRaw("come forward: O\0K\0"s);
    EXPECT_EQ(PollAll(channel), std::vector<std::u16string>{u"OK"});
}

TEST_F(InstanceChannelTest, FloodIsDeliveredInBoundedPolls) {
    InstanceChannel channel;
    ASSERT_TRUE(channel.Listen(u"copies"));
    int sent = 0;
    // A send may fail once the socket's queue is full, so only the accepted ones are counted.
    for (int i = 0; i < 3 * InstanceChannel::MaxRequestsPerPoll; ++i)
        sent += InstanceChannel::RequestForeground(u"copies", u"Varnok") ? 1 : 0;
    // With no more than one poll's worth accepted, the test could not show that delivery is split.
    ASSERT_GT(sent, InstanceChannel::MaxRequestsPerPoll);
    int total = 0;
    int polls = 0;
    // Poll works without a handler and still counts what it takes out; zero means that nothing is
    // left.
    while (const int delivered = channel.Poll(nullptr)) {
        EXPECT_LE(delivered, InstanceChannel::MaxRequestsPerPoll);
        total += delivered;
        ++polls;
    }
    // Every request whose send succeeded is delivered, however many polls it takes.
    EXPECT_EQ(total, sent);
    EXPECT_GT(polls, 1);
}

TEST_F(InstanceChannelTest, HandlerMayCloseTheChannel) {
    InstanceChannel channel;
    ASSERT_TRUE(channel.Listen(u"copies"));
    EXPECT_TRUE(InstanceChannel::RequestForeground(u"copies", u"one"));
    EXPECT_TRUE(InstanceChannel::RequestForeground(u"copies", u"two"));
    // Closing from inside the handler ends the delivery at once: the second request is not handed
    // over and the count stays at 1.
    EXPECT_EQ(channel.Poll([&](std::u16string_view) { channel.Close(); }), 1);
    EXPECT_FALSE(channel.Listening());
    // A closed channel can still be polled and reports nothing.
    EXPECT_EQ(channel.Poll(nullptr), 0);
}

} // namespace
