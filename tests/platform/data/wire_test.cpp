/*
 * Pins down how records that list their members with MJ_WIRE are written as JSON text and read
 * back. The tests fill a record and compare the written bytes, or parse a line and look at the
 * returned result, where ok() is checked before value() or error() is used. wire::Parse refuses
 * undeclared members and wrong kinds, while wire::ParseLenient skips unknown members and converts
 * numbers that fit. ParseTree yields a tree that both Method and Parse accept, so a line can be
 * examined before its record type is chosen.
 */
#include "platform/data/wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mj {
namespace {

using wire::List;
using wire::Text;

// Records shaped like the real requests and messages.
struct responseUserGrab {
    int way = 0;
    int boneval = 0;
    Text method = "responseUserGrab";
    Text directTo = "main";
    // The macro names the members in field order, and the written text is expected to follow that
    // same order.
    MJ_WIRE(responseUserGrab, way, boneval, method, directTo)
    bool operator==(const responseUserGrab&) const = default;
};

// Has the members of responseUserGrab with boneval moved to the end, so the two expected lines
// differ only by order and by the method text.
struct responseUserSelfOp {
    int way = 0;
    Text method = "responseUserSelfOp";
    Text directTo = "main";
    int boneval = 0;
    MJ_WIRE(responseUserSelfOp, way, method, directTo, boneval)
};

// An unset Text such as name is written as null, not left out. The method text starts in lower
// case although the type does not: it is an ordinary default, not derived from the type name.
struct ResponseReleaseRoom {
    Text name;
    Text method = "responseReleaseRoom";
    int w = 0;
    MJ_WIRE(ResponseReleaseRoom, name, method, w)
};

// Carries the escape cases. With words as the last member, an expected line is a fixed head, the
// escaped text and a closing quote and brace.
struct responseTalk {
    Text method = "responseTalk";
    Text directTo = "main";
    Text words;
    MJ_WIRE(responseTalk, method, directTo, words)
};

// Covers a text, integers and a boolean, so one record can provoke the strict mismatches of all
// three kinds.
struct ShowUserOutBone {
    Text method;
    int pos = 0;
    int bone = 0;
    int bonelen = 0;
    bool grab = false;
    MJ_WIRE(ShowUserOutBone, method, pos, bone, bonelen, grab)
    bool operator==(const ShowUserOutBone&) const = default;
};

// Element of OnReLogin::other. Its equality operator is what lets whole lists of seats be
// compared.
struct OtherItem {
    int uid = 0;
    bool isready = false;
    int pos = 0;
    Text username;
    Text head;
    Text doorsinfo;
    MJ_WIRE(OtherItem, uid, isready, pos, username, head, doorsinfo)
    bool operator==(const OtherItem&) const = default;
};

// "card" is an integer here and a text in OnLogin.
struct OnReLogin {
    Text method;
    Text directTo;
    int uid = 0;
    Text head;
    bool canhu = false;
    int card = 0;
    // Null leaves the list unset, while [] gives a list that is set but empty. Callers have to
    // check has_value() before they use the elements.
    List<OtherItem> other;
    MJ_WIRE(OnReLogin, method, directTo, uid, head, canhu, card, other)
    bool operator==(const OnReLogin&) const = default;
};

// The accepted kind comes from the record asked for, not from the text: a card of 5 is refused
// here, and a card of "5" is refused by OnReLogin.
struct OnLogin {
    Text method;
    int uid = 0;
    Text head;
    Text card;
    MJ_WIRE(OnLogin, method, uid, head, card)
};

struct WeiXinInfo {
    Text openid;
    Text nickname;
    int sex = 0;
    // The list can be unset, but its elements are plain strings and have no null state of their
    // own.
    std::optional<std::vector<std::string>> privilege;
    MJ_WIRE(WeiXinInfo, openid, nickname, sex, privilege)
    bool operator==(const WeiXinInfo&) const = default;
};

struct responseWeixinLogin {
    Text method = "responseWeixinLogin";
    Text directTo = "main";
    // Held by value, so it has no unset state and is written as a nested object with its own
    // nulls.
    WeiXinInfo weixin;
    MJ_WIRE(responseWeixinLogin, method, directTo, weixin)
    bool operator==(const responseWeixinLogin&) const = default;
};

// An outside answer, read leniently.
struct ServletAnswer {
    // No answer below contains -1 here or "none" in msg, so a default that was kept can be told
    // from a value that was read.
    int code = -1;
    long long id = 0;
    double rate = 0;
    std::string msg = "none";
    std::vector<std::string> names;
    std::vector<int> ids;
    // Keeps whatever subtree arrives, without a declared shape. Member names inside it are not
    // checked.
    nlohmann::json extra;
    MJ_WIRE(ServletAnswer, code, id, rate, msg, names, ids, extra)
};

// Leaves head unset. Passing std::nullopt, as the default for doorsinfo does, gives an unset text,
// which is not equal to an empty one.
OtherItem Seat(int uid, bool isready, int pos, Text username, Text doorsinfo = std::nullopt) {
    OtherItem item;
    item.uid = uid;
    item.isready = isready;
    item.pos = pos;
    item.username = std::move(username);
    item.doorsinfo = std::move(doorsinfo);
    return item;
}

responseTalk Talk(std::string words) {
    responseTalk talk;
    talk.words = std::move(words);
    return talk;
}

// Compares whole strings, because a change in spacing, member order or the spelling of nulls would
// go unnoticed if the output were only parsed again.
TEST(WireWrite, MembersInDeclaredOrderWithExactBytes) {
    responseUserGrab grab;
    grab.way = 3;
    responseUserSelfOp selfOp;
    selfOp.way = 1;
    ResponseReleaseRoom release;
    release.name = "room_7";
    release.w = 1;
    OnReLogin relogin;
    relogin.uid = -5;
    relogin.canhu = true;
    // The {} is a default OtherItem. It must appear in the output as a full object of zeros, false
    // and nulls, not be dropped.
    relogin.other = std::vector<OtherItem>{Seat(1, true, 2, "a"), {}};
    responseWeixinLogin weixin;
    weixin.weixin.openid = "o1";
    weixin.weixin.privilege = std::vector<std::string>{"p", "q"};

    // Adjacent raw strings in the table are joined by the compiler, so an expected value spread
    // over several source lines is still one line of JSON.
    struct Case {
        std::string written;
        std::string expected;
    } cases[] = {
        {wire::Write(grab), R"({"way":3,"boneval":0,"method":"responseUserGrab","directTo":"main"})"},
        {wire::Write(selfOp), R"({"way":1,"method":"responseUserSelfOp","directTo":"main","boneval":0})"},
        {wire::Write(release), R"({"name":"room_7","method":"responseReleaseRoom","w":1})"},
        {wire::Write(ResponseReleaseRoom{}), R"({"name":null,"method":"responseReleaseRoom","w":0})"},
        {wire::Write(OnReLogin{}),
         R"({"method":null,"directTo":null,"uid":0,"head":null,"canhu":false,"card":0,"other":null})"},
        {wire::Write(relogin),
         R"({"method":null,"directTo":null,"uid":-5,"head":null,"canhu":true,"card":0,"other":[)"
         R"({"uid":1,"isready":true,"pos":2,"username":"a","head":null,"doorsinfo":null},)"
         R"({"uid":0,"isready":false,"pos":0,"username":null,"head":null,"doorsinfo":null}]})"},
        {wire::Write(weixin),
         R"({"method":"responseWeixinLogin","directTo":"main","weixin":)"
         R"({"openid":"o1","nickname":null,"sex":0,"privilege":["p","q"]}})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

// The line ending stands in an ordinary literal because a raw one would hold backslashes and
// letters instead of the two control bytes.
TEST(WireWrite, LineEndsWithCrLf) {
    EXPECT_EQ(wire::Line(ResponseReleaseRoom{}), R"({"name":null,"method":"responseReleaseRoom","w":0})"
                                                 "\r\n");
}

// Written text is pure ASCII, with upper-case hex. A character above U+FFFF becomes two
// surrogates: F0 9F 98 80 is U+1F600, less 0x10000 leaves 0xF600, whose upper ten bits give D83D
// and whose lower ten give DE00.
TEST(WireWrite, TextEscapes) {
    struct Case {
        const char* what;
        // Inputs with a zero byte need the explicit length, or the string would end there. The
        // literal "a\xFF" "b" is split because b is a hex digit and would otherwise join the
        // escape.
        std::string text;
        std::string escaped;  // between the quotes
    } cases[] = {
        {"two Chinese characters", "你好", R"(\u4F60\u597D)"},
        {"plain ASCII untouched", "abc ~!/{}", "abc ~!/{}"},
        {"quote and backslash", "a\"b\\c", R"(a\"b\\c)"},
        {"short control escapes", "\b\f\n\r\t", R"(\b\f\n\r\t)"},
        {"other controls and DEL", std::string("\x01\x1F\x7F", 3), R"(\u0001\u001F\u007F)"},
        {"NUL", std::string("a\0b", 3), R"(a\u0000b)"},
        {"two-byte UTF-8", "\xC3\xA9", R"(\u00E9)"},
        {"last BMP character", "\xEF\xBF\xBF", R"(\uFFFF)"},
        {"surrogate pair", "\xF0\x9F\x98\x80", R"(\uD83D\uDE00)"},
        {"last code point", "\xF4\x8F\xBF\xBF", R"(\uDBFF\uDFFF)"},
        {"stray byte", "a\xFF" "b", R"(a\uFFFDb)"},
        {"lone continuation", "\x80", R"(\uFFFD)"},
        {"truncated sequence is one replacement", "\xE4\xBD" "a", R"(\uFFFDa)"},
        {"truncated at the end", "\xF0\x9F\x98", R"(\uFFFD)"},
        {"overlong form", "\xC0\xAF", R"(\uFFFD\uFFFD)"},
        {"overlong three-byte form", "\xE0\x80\xAF", R"(\uFFFD\uFFFD\uFFFD)"},
        {"overlong four-byte form", "\xF0\x8F\xBF\xBF", R"(\uFFFD\uFFFD\uFFFD\uFFFD)"},
        {"encoded surrogate", "\xED\xA0\x80", R"(\uFFFD\uFFFD\uFFFD)"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", R"(\uFFFD\uFFFD\uFFFD\uFFFD)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Quote supplies the surrounding quotes itself. The check after it shows that writing a
        // record escapes text in the same way.
        EXPECT_EQ(wire::Quote(c.text), "\"" + c.escaped + "\"");
        EXPECT_EQ(wire::Write(Talk(c.text)),
                  R"({"method":"responseTalk","directTo":"main","words":")" + c.escaped + "\"}");
    }
}

// Pasted in raw, this room name would close its string and the object and start another one. Quote
// turns each inner quote into \", so the tree still has four members: method, directTo, roomName
// and password.
TEST(WireWrite, HandBuiltRequestWithQuoteStaysOneObject) {
    std::string line = R"({"method":"joinRoom","directTo":"main","roomName":)" + wire::Quote("a\"},{\"x") +
                       R"(,"password":)" + wire::Quote("") + "}";
    auto tree = wire::ParseTree(line);
    ASSERT_TRUE(tree.ok()) << tree.error();
    EXPECT_EQ(tree.value().size(), 4u);
    EXPECT_EQ(tree.value()["roomName"], "a\"},{\"x");
}

// Names are case-sensitive, so Pos is not pos. A number written with a fraction or exponent counts
// as a float even when it is whole, like 1.0 or 1e2. Null is refused for integers and booleans,
// though a Text accepts it.
TEST(WireParse, StrictFailuresNameTheMemberAndReason) {
    struct Case {
        std::string line;
        std::string error;
    } outBone[] = {
        {R"({"method":"ShowUserOutBone","extra":1})", R"(ShowUserOutBone: "extra": not a declared member)"},
        {R"({"Pos":1})", R"("Pos": not a declared member)"},
        {R"({"pos":"1"})", R"("pos": expected a 32-bit integer, got a text)"},
        {R"({"pos":null})", R"("pos": expected a 32-bit integer, got null)"},
        {R"({"pos":1.0})", R"("pos": expected a 32-bit integer, got a float)"},
        {R"({"pos":1e2})", "got a float"},
        {R"({"pos":true})", "got a boolean"},
        {R"({"pos":2147483648})", R"("pos": 2147483648 does not fit a 32-bit integer)"},
        {R"({"pos":-2147483649})", "-2147483649 does not fit a 32-bit integer"},
        {R"({"pos":18446744073709551615})", "does not fit a 32-bit integer"},
        {R"({"grab":1})", R"("grab": expected a boolean, got an integer)"},
        {R"({"grab":null})", "expected a boolean, got null"},
        {R"({"method":5})", R"("method": expected a text, got an integer)"},
        {R"({"method":["a"]})", "expected a text, got an array"},
        {R"([1])", "ShowUserOutBone: expected an object, got an array"},
        {R"("text")", "expected an object, got a text"},
    };
    for (const auto& c : outBone) {
        SCOPED_TRACE(c.line);
        auto parsed = wire::Parse<ShowUserOutBone>(c.line);
        ASSERT_FALSE(parsed.ok());
        // Searches for a part of the message, so a case may give the type name, the member path
        // and the reason, or the reason alone.
        EXPECT_NE(parsed.error().find(c.error), std::string::npos) << parsed.error();
    }

    // Paths count elements from zero and join nested members with a dot: other[1].x is the member
    // x of the second seat. The last case has a newline and a Chinese character in the member
    // name; the message escapes them again and so stays on one line.
    Case relogin[] = {
        {R"({"other":[1,2]})", R"(OnReLogin: "other[0]": expected an object, got an integer)"},
        {R"({"other":[{"uid":1},null]})", R"("other[1]": expected an object, got null)"},
        {R"({"other":{"uid":1}})", R"("other": expected an array, got an object)"},
        {R"({"other":[{"uid":1},{"uid":2,"x":3}]})", R"("other[1].x": not a declared member)"},
        {R"({"other":[{"uid":"1"}]})", R"("other[0].uid": expected a 32-bit integer, got a text)"},
        {R"({"card":"5"})", R"("card": expected a 32-bit integer, got a text)"},
        {R"({"\n\u4F60":1})", R"("\n\u4F60": not a declared member)"},
    };
    for (const auto& c : relogin) {
        SCOPED_TRACE(c.line);
        auto parsed = wire::Parse<OnReLogin>(c.line);
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().find(c.error), std::string::npos) << parsed.error();
    }

    auto login = wire::Parse<OnLogin>(R"({"method":"onLogin","card":5})");
    ASSERT_FALSE(login.ok());
    EXPECT_NE(login.error().find(R"("card": expected a text, got an integer)"), std::string::npos);
}

// No member is required, so even {} is a valid message and leaves the record as it was
// constructed.
TEST(WireParse, AbsentMembersKeepDefaults) {
    auto grab = wire::Parse<responseUserGrab>(R"({"way":2})");
    ASSERT_TRUE(grab.ok()) << grab.error();
    responseUserGrab expected;
    expected.way = 2;
    EXPECT_EQ(grab.value(), expected);
    // The record compared above takes its method from the same default, so only this literal shows
    // what the text is.
    EXPECT_EQ(grab.value().method, "responseUserGrab");

    auto empty = wire::Parse<OnReLogin>("{}");
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.value(), OnReLogin{});
}

TEST(WireParse, OrderDoesNotMatterAndLimitsAreInRange) {
    auto a = wire::Parse<ShowUserOutBone>(R"({"method":"ShowUserOutBone","pos":3,"bone":-2147483648,"grab":true})");
    // Differs from the first line in member order and spacing and ends in CR LF, so a received
    // line need not be trimmed before parsing.
    auto b = wire::Parse<ShowUserOutBone>(
        "{\"grab\":true, \"bone\":-2147483648,\"pos\":3,\r\n\"method\":\"ShowUserOutBone\"}\r\n");
    ASSERT_TRUE(a.ok()) << a.error();
    ASSERT_TRUE(b.ok()) << b.error();
    EXPECT_EQ(a.value(), b.value());
    EXPECT_EQ(a.value().pos, 3);
    EXPECT_EQ(a.value().bone, -2147483648);
    EXPECT_TRUE(a.value().grab);

    auto top = wire::Parse<ShowUserOutBone>(R"({"bonelen":2147483647})");
    ASSERT_TRUE(top.ok());
    EXPECT_EQ(top.value().bonelen, 2147483647);
}

TEST(WireParse, NullsAndNestedLists) {
    auto parsed = wire::Parse<OnReLogin>(
        R"({"method":"onReLogin","head":null,"other":[{"uid":7,"pos":1,"username":"\u4F60\u597D"},{"isready":true}]})");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const auto& r = parsed.value();
    EXPECT_EQ(r.method, "onReLogin");
    EXPECT_FALSE(r.head.has_value());
    ASSERT_TRUE(r.other.has_value());
    ASSERT_EQ(r.other->size(), 2u);
    EXPECT_EQ((*r.other)[0], Seat(7, false, 1, "你好"));
    EXPECT_EQ((*r.other)[1], Seat(0, true, 0, std::nullopt));

    auto nullList = wire::Parse<OnReLogin>(R"({"other":null})");
    ASSERT_TRUE(nullList.ok());
    EXPECT_FALSE(nullList.value().other.has_value());
    auto emptyList = wire::Parse<OnReLogin>(R"({"other":[]})");
    ASSERT_TRUE(emptyList.ok());
    ASSERT_TRUE(emptyList.value().other.has_value());
    EXPECT_TRUE(emptyList.value().other->empty());

    // A text member set by default becomes unset when the message says null.
    auto grab = wire::Parse<responseUserGrab>(R"({"method":null})");
    ASSERT_TRUE(grab.ok());
    EXPECT_FALSE(grab.value().method.has_value());
}

// Equality proves that no value is lost, and writing the copy again proves that the text is stable
// too.
TEST(WireParse, RoundTrip) {
    OnReLogin r;
    r.method = "onReLogin";
    // Set but empty. It must not come back as null, which would make the records unequal.
    r.directTo = "";
    // Written as a subtraction so that the lowest value is computed in int; 2147483648 alone does
    // not fit one.
    r.uid = -2147483647 - 1;
    r.head = "http://h/\"q\"\\\t\x01你好\xF0\x9F\x98\x80";
    r.canhu = true;
    r.card = 2147483647;
    r.other = std::vector<OtherItem>{Seat(3, false, 0, "东南西北"), Seat(0, true, 1, std::nullopt, "17=3;18=2")};
    std::string line = wire::Write(r);
    auto back = wire::Parse<OnReLogin>(line);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), r);
    EXPECT_EQ(wire::Write(back.value()), line);

    responseWeixinLogin w;
    w.weixin.openid = "x";
    w.weixin.nickname = "昵称";
    w.weixin.sex = 1;
    // An empty list that came back unset would fail the comparison below.
    w.weixin.privilege = std::vector<std::string>{};
    auto wback = wire::Parse<responseWeixinLogin>(wire::Line(w));
    ASSERT_TRUE(wback.ok()) << wback.error();
    EXPECT_EQ(wback.value(), w);
}

// A bad line comes back as an error result. Reading is stricter than writing here: a stray \xFF is
// refused, while Quote replaces it. A lone surrogate written as an escape is malformed JSON, but
// the same surrogate as raw bytes is invalid UTF-8. The 5000 brackets are balanced, so only their
// depth is at fault.
TEST(WireParse, MalformedInputIsAnErrorNotAThrow) {
    struct Case {
        std::string line;
        std::string error;
    } cases[] = {
        {"", "malformed JSON"},
        {"{", "malformed JSON"},
        {R"({"pos":1,})", "malformed JSON"},
        {R"({"pos":1}{"pos":2})", "malformed JSON"},
        {"not json", "malformed JSON"},
        {R"({"method":"\uD800"})", "malformed JSON"},
        {"{\"method\":\"\xFF\"}", "invalid UTF-8"},
        {"{\"method\":\"\xE4\xBD\"}", "invalid UTF-8"},
        {"{\"method\":\"\xED\xA0\x80\"}", "invalid UTF-8"},
        {std::string(5000, '[') + std::string(5000, ']'), "nested deeper than"},
    };
    for (const auto& c : cases) {
        // Shortened because the nesting case is 10,000 characters long.
        SCOPED_TRACE(c.line.substr(0, 40));
        auto parsed = wire::Parse<ShowUserOutBone>(c.line);
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().find(c.error), std::string::npos) << parsed.error();
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the type name.
        EXPECT_EQ(parsed.error().rfind("ShowUserOutBone: ", 0), 0u) << parsed.error();
    }
}

// Method gives an empty string when the member is absent, null or not a text, and when the tree is
// not an object. A dispatcher can therefore call it on any tree that parsed.
TEST(WireParse, FromATreeAndMethod) {
    struct Case {
        std::string line;
        std::string method;
    } cases[] = {
        {R"({"method":"ShowUserOutBone","pos":1})", "ShowUserOutBone"},
        {R"({"method":5})", ""},
        {R"({"method":null})", ""},
        {R"({"pos":1})", ""},
        {R"(["method"])", ""},
        {R"("method")", ""},
    };
    for (const auto& c : cases) {
        auto tree = wire::ParseTree(c.line);
        ASSERT_TRUE(tree.ok()) << c.line;
        EXPECT_EQ(wire::Method(tree.value()), c.method) << c.line;
    }

    auto tree = wire::ParseTree(R"({"method":"ShowUserOutBone","pos":1,"bone":17})");
    ASSERT_TRUE(tree.ok());
    auto record = wire::Parse<ShowUserOutBone>(tree.value());
    ASSERT_TRUE(record.ok()) << record.error();
    EXPECT_EQ(record.value().bone, 17);
    // The tree is still usable after the first parse. It fails here because responseUserGrab
    // declares neither pos nor bone.
    EXPECT_FALSE(wire::Parse<responseUserGrab>(tree.value()).ok());
}

TEST(WireLenient, SkipsUndeclaredAndFitsNumbers) {
    auto parsed = wire::ParseLenient<ServletAnswer>(
        R"({"code":3.0,"id":1099511627776,"rate":2,"msg":null,"names":["a","你"],"ids":[1,2.0],)"
        R"("extra":{"k":"\u4f60","n":[1,1.5,null,true]},"unknown":{"deep":[1]}})");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const auto& a = parsed.value();
    // A float is accepted for an integer member when it is whole and in range.
    EXPECT_EQ(a.code, 3);
    EXPECT_EQ(a.id, 1099511627776LL);
    EXPECT_DOUBLE_EQ(a.rate, 2.0);
    EXPECT_EQ(a.msg, "none");  // null keeps the default
    EXPECT_EQ(a.names, (std::vector<std::string>{"a", "你"}));
    EXPECT_EQ(a.ids, (std::vector<int>{1, 2}));
    // The escape was read with lower-case hex and is written with upper-case, so Dump follows the
    // same text rules as Write.
    EXPECT_EQ(wire::Dump(a.extra), R"({"k":"\u4F60","n":[1,1.5,null,true]})");
    // The rate was read as 2 but is written as 2.0, since the member is a double.
    EXPECT_EQ(wire::Write(a),
              R"({"code":3,"id":1099511627776,"rate":2.0,"msg":"none","names":["a","\u4F60"],"ids":[1,2],)"
              R"("extra":{"k":"\u4F60","n":[1,1.5,null,true]}})");

    // The same answer read strictly fails on the first undeclared member.
    EXPECT_FALSE(wire::Parse<ServletAnswer>(R"({"code":1,"unknown":1})").ok());

    // Lenient reading still never turns a text into a number or drops a fraction. 4294967296.0 is
    // 2^32, which would wrap to 0 in 32 bits. 9223372036854775808 is 2^63, one more than the
    // 64-bit maximum; as a double that maximum rounds up to the same value, so a plain comparison
    // of doubles would let it through.
    struct Case {
        std::string line;
        std::string error;
    } failures[] = {
        {R"({"code":3.5})", R"("code": 3.5 does not fit a 32-bit integer)"},
        {R"({"code":4294967296.0})", "does not fit a 32-bit integer"},
        {R"({"code":"1"})", R"("code": expected a 32-bit integer, got a text)"},
        {R"({"id":9223372036854775808})", "does not fit a 64-bit integer"},
        {R"({"id":9223372036854775808.0})", "does not fit a 64-bit integer"},
        {R"({"rate":"2"})", "expected a number, got a text"},
        {R"({"names":"a"})", R"("names": expected an array, got a text)"},
        {R"({"ids":[1,"2"]})", R"("ids[1]": expected a 32-bit integer, got a text)"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.line);
        auto bad = wire::ParseLenient<ServletAnswer>(c.line);
        ASSERT_FALSE(bad.ok());
        EXPECT_NE(bad.error().find(c.error), std::string::npos) << bad.error();
    }
}

}  // namespace
}  // namespace mj
