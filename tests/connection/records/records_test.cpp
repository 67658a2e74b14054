// Socket records: the exact line of every request and the strict reading of every message.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "connection/records/login_records.h"
#include "connection/records/table_messages.h"
#include "connection/records/table_requests.h"
#include "platform/data/settings.h"
#include "platform/data/wire.h"

namespace mj {
namespace {

template <class R, class Fill>
std::string LineOf(Fill fill) {
    R record;
    fill(record);
    return wire::Line(record);
}

template <class R>
std::string FreshLine() {
    return wire::Line(R{});
}

struct RequestCase {
    const char* name;
    std::string line;
    std::string expected;  // without the closing "\r\n"
};

TEST(RequestRecords, EveryRequestWritesItsExactLine) {
    Settings::Set("client.token", "abcd123");
    const RequestCase cases[] = {
        // Table and room.
        {"discard", LineOf<responeUserOutBone>([](auto& r) { r.boneVal = 35; }),
         R"({"boneVal":35,"method":"responseUserOutBone","directTo":"main"})"},
        {"claim: way and boneval come first", LineOf<responseUserGrab>([](auto& r) { r.way = 3; }),
         R"({"way":3,"boneval":0,"method":"responseUserGrab","directTo":"main"})"},
        {"self-draw win: boneval comes last", LineOf<responseUserSelfOp>([](auto& r) { r.way = 1; }),
         R"({"way":1,"method":"responseUserSelfOp","directTo":"main","boneval":0})"},
        {"concealed kong",
         LineOf<responseUserSelfOp>([](auto& r) {
             r.way = 2;
             r.boneval = 17;
         }),
         R"({"way":2,"method":"responseUserSelfOp","directTo":"main","boneval":17})"},
        {"buy mouth", LineOf<responseBuyMouth>([](auto& r) { r.mouths = "0=1;1=0;2=2"; }),
         R"({"mouths":"0=1;1=0;2=2","method":"responseBuyMouth","directTo":"main"})"},
        {"chat in Chinese", LineOf<responseTalk>([](auto& r) { r.words = "你好"; }),
         R"({"method":"responseTalk","directTo":"main","words":"\u4F60\u597D"})"},
        {"chat with escapes", LineOf<responseTalk>([](auto& r) { r.words = "a\"b\\c\n\t\x01~"; }),
         R"({"method":"responseTalk","directTo":"main","words":"a\"b\\c\n\t\u0001~"})"},
        {"chat never filled", FreshLine<responseTalk>(), R"({"method":"responseTalk","directTo":"main","words":null})"},
        {"location as created", FreshLine<responseLocation>(),
         R"({"method":"responseLocation","directTo":"main","address":"address","points":"points"})"},
        {"location filled",
         LineOf<responseLocation>([](auto& r) {
             r.address = "兰州";
             r.points = "36.06=103.83";
         }),
         R"({"method":"responseLocation","directTo":"main","address":"\u5170\u5DDE","points":"36.06=103.83"})"},
        {"ready", FreshLine<responseReady>(), R"({"method":"responseReady","directTo":"main"})"},
        {"ting", FreshLine<responseTing>(), R"({"method":"responseTing","directTo":"main"})"},
        {"dismiss", FreshLine<responseDismiss>(), R"({"method":"responseDismiss","directTo":"main"})"},
        {"refuse dismissal", FreshLine<responseNoDismiss>(), R"({"method":"responseNoDismiss","directTo":"main"})"},
        {"heartbeat", FreshLine<responseHeart>(), R"({"method":"responseHeart","directTo":"main"})"},
        {"deal finished", FreshLine<finishSendPokers>(), R"({"method":"finishSendPokers","directTo":"main"})"},
        {"doubt: no directTo", FreshLine<responseDoubt>(), R"({"method":"responseDoubt"})"},
        {"room locations: no directTo", FreshLine<responseGetRoomLocation>(), R"({"method":"responseGetRoomLocation"})"},
        {"start at once: no directTo", FreshLine<startRoomAtOnce>(), R"({"method":"startRoomAtOnce"})"},
        {"continue: no directTo", LineOf<continueRoom>([](auto& r) { r.payway = 2; }),
         R"({"method":"continueRoom","payway":2})"},
        {"release room: name first, w last",
         LineOf<ResponseReleaseRoom>([](auto& r) {
             r.name = "room_1001";
             r.w = 1;
         }),
         R"({"name":"room_1001","method":"responseReleaseRoom","w":1})"},
        {"join room", JoinRoomLine("room_1001", ""),
         R"({"method":"joinRoom","directTo":"main","roomName":"room_1001","password":""})"},
        {"join room with a quote in its name", JoinRoomLine("a\"b", "p\\w"),
         R"({"method":"joinRoom","directTo":"main","roomName":"a\"b","password":"p\\w"})"},
        {"leave room", LeaveRoomLine(), R"({"method":"leaveRoom","directTo":"main"})"},

        // Sign-in and lobby.
        {"login: method first, ver last",
         LineOf<SendLogin>([](auto& r) {
             r.uname = "alice";
             r.pass = "0123456789ABCDEF0123456789ABCDEF";
             r.timestamp = "20240101120000";
             r.username = "Android";
             r.ver = "110";
         }),
         R"({"method":"login","uname":"alice","pass":"0123456789ABCDEF0123456789ABCDEF",)"
         R"("timestamp":"20240101120000","directTo":"main","username":"Android","head":"1","credit":"1",)"
         R"("token":"abcd123","ver":"110"})"},
        {"login as created", FreshLine<SendLogin>(),
         R"({"method":"login","uname":null,"pass":null,"timestamp":null,"directTo":"main","username":null,)"
         R"("head":"1","credit":"1","token":"abcd123","ver":"0"})"},
        {"WeChat login",
         LineOf<responseWeixinLogin>([](auto& r) {
             r.weixin.openid = "oX1";
             r.weixin.nickname = "小明";
             r.weixin.sex = 1;
             r.weixin.language = "zh_CN";
             r.weixin.city = "Lanzhou";
             r.weixin.province = "Gansu";
             r.weixin.country = "CN";
             r.weixin.headimgurl = "http://wx/h.png";
             r.weixin.privilege = std::vector<std::string>{"chinaunicom", "vip"};
             r.weixin.unionid = "u9";
         }),
         R"({"method":"responseWeixinLogin","directTo":"main","weixin":{"openid":"oX1","nickname":"\u5C0F\u660E",)"
         R"("sex":1,"language":"zh_CN","city":"Lanzhou","province":"Gansu","country":"CN",)"
         R"("headimgurl":"http://wx/h.png","privilege":["chinaunicom","vip"],"unionid":"u9"}})"},
        {"WeChat login as created", FreshLine<responseWeixinLogin>(),
         R"({"method":"responseWeixinLogin","directTo":"main","weixin":{"openid":null,"nickname":null,"sex":0,)"
         R"("language":null,"city":null,"province":null,"country":null,"headimgurl":null,"privilege":null,)"
         R"("unionid":null}})"},
        {"create room: name first, method and directTo last",
         LineOf<createRoom>([](auto& r) {
             r.name = "room_1001";
             r.basecoin = 1;
             r.maxUsers = 4;
             r.password = "1001";
             r.way = 3;
             r.pay = 2;
             r.play = 2;
             r.loc = 1;
         }),
         R"({"name":"room_1001","basecoin":1,"maxUsers":4,"password":"1001","way":3,"dou":0,"pay":2,"play":2,)"
         R"("ppcode":0,"loc":1,"method":"createRoom","directTo":"main"})"},
        {"room info: no directTo", LineOf<getRoomInfo>([](auto& r) { r.roomName = "room_7"; }),
         R"({"roomName":"room_7","method":"getRoomInfo"})"},
        {"unbind a user",
         LineOf<ResponseAgentUser>([](auto& r) {
             r.id = 1234;
             r.way = 2;
         }),
         R"({"id":1234,"method":"responseAgentUser","way":2})"},
        {"join by code", LineOf<joinRoomByCode>([](auto& r) { r.code = 123456; }),
         R"({"method":"joinRoomByCode","directTo":"main","code":123456})"},
        {"room cards: method alone", FreshLine<regetCard>(), R"({"method":"regetCard"})"},
    };
    Settings::ResetToDefaults();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.line, c.expected + "\r\n");
        // Every line stays one JSON object, however its texts were escaped.
        auto tree = wire::ParseTree(c.line.substr(0, c.line.size() - 2));
        ASSERT_TRUE(tree.ok()) << tree.error();
        EXPECT_TRUE(tree.value().is_object());
    }
}

TEST(RequestRecords, JoinRoomKeepsAQuotedNameWhole) {
    std::string line = JoinRoomLine("x\",\"password\":\"hijack", "");
    auto tree = wire::ParseTree(line.substr(0, line.size() - 2));
    ASSERT_TRUE(tree.ok()) << tree.error();
    EXPECT_EQ(tree.value().size(), 4u);
    EXPECT_EQ(tree.value()["roomName"], "x\",\"password\":\"hijack");
    EXPECT_EQ(tree.value()["password"], "");
}

// ---- messages ----

struct MessageCase {
    std::string name;
    std::string line;
    std::function<void(const std::string&)> check;   // parses strictly and checks the values
    std::function<bool(const std::string&)> parses;  // whether the strict reader accepts a line
};

template <class R>
MessageCase Message(std::string line, std::function<void(const R&)> check) {
    std::string name(R::WireName());
    return {name, std::move(line),
            [check](const std::string& l) {
                auto r = wire::Parse<R>(l);
                ASSERT_TRUE(r.ok()) << r.error();
                check(r.value());
            },
            [](const std::string& l) { return wire::Parse<R>(l).ok(); }};
}

// One line per message record, carrying every member the record declares.
std::vector<MessageCase> MessageCases() {
    return {
        Message<ShowUserOutBone>(R"({"method":"ShowUserOutBone","pos":2,"bone":35,"bonelen":13,"grab":true})",
                                 [](const ShowUserOutBone& m) {
                                     EXPECT_EQ(m.method, "ShowUserOutBone");
                                     EXPECT_EQ(m.pos, 2);
                                     EXPECT_EQ(m.bone, 35);
                                     EXPECT_EQ(m.bonelen, 13);
                                     EXPECT_TRUE(m.grab);
                                 }),
        Message<ShowUserFetchCanOper>(
            R"({"method":"ShowUserFetchCanOper","pos":1,"boneVal":17,"hu":true,"angang":true,"bonelen":14,)"
            R"("left":60,"anbones":"17=23","flower":2})",
            [](const ShowUserFetchCanOper& m) {
                EXPECT_EQ(m.pos, 1);
                EXPECT_EQ(m.boneVal, 17);
                EXPECT_TRUE(m.hu);
                EXPECT_TRUE(m.angang);
                EXPECT_EQ(m.bonelen, 14);
                EXPECT_EQ(m.left, 60);
                EXPECT_EQ(m.anbones, "17=23");
                EXPECT_EQ(m.flower, 2);
            }),
        Message<ShowUserGrabCanOper>(R"({"method":"ShowUserGrabCanOper","hu":false,"peng":true,"gang":true})",
                                     [](const ShowUserGrabCanOper& m) {
                                         EXPECT_FALSE(m.hu);
                                         EXPECT_TRUE(m.peng);
                                         EXPECT_TRUE(m.gang);
                                     }),
        Message<ShowUserPG>(
            R"({"method":"ShowUserPG","frompos":3,"pos":0,"way":5,"setted":true,"boneVal":22,"eatboneVal":4,)"
            R"("bonelen":10})",
            [](const ShowUserPG& m) {
                EXPECT_EQ(m.frompos, 3);
                EXPECT_EQ(m.pos, 0);
                EXPECT_EQ(m.way, 5);
                EXPECT_TRUE(m.setted);
                EXPECT_EQ(m.boneVal, 22);
                EXPECT_EQ(m.eatboneVal, 4);
                EXPECT_EQ(m.bonelen, 10);
            }),
        Message<ShowUserCanTing>(R"({"method":"ShowUserCanTing","bone":11})",
                                 [](const ShowUserCanTing& m) { EXPECT_EQ(m.bone, 11); }),
        Message<ShowUserTing>(R"({"method":"ShowUserTing","pos":3})",
                              [](const ShowUserTing& m) { EXPECT_EQ(m.pos, 3); }),
        Message<ShowUserHu>(
            R"({"method":"ShowUserHu","frompos":1,"pos":2,"huarr":"11=11=12=13=14","boneVal":14,"fan":3,)"
            R"("readyGrabNum":1})",
            [](const ShowUserHu& m) {
                EXPECT_EQ(m.frompos, 1);
                EXPECT_EQ(m.pos, 2);
                EXPECT_EQ(m.huarr, "11=11=12=13=14");
                EXPECT_EQ(m.boneVal, 14);
                EXPECT_EQ(m.fan, 3);
                EXPECT_EQ(m.readyGrabNum, 1);
            }),
        Message<OnStartProcess>(
            R"({"method":"onStartProcess","players":[{"uid":1001,"index":0,"pos":2},{"uid":1002,"index":1,"pos":3}]})",
            [](const OnStartProcess& m) {
                ASSERT_TRUE(m.players.has_value());
                ASSERT_EQ(m.players->size(), 2u);
                EXPECT_EQ((*m.players)[0].uid, 1001);
                EXPECT_EQ((*m.players)[0].pos, 2);
                EXPECT_EQ((*m.players)[1].index, 1);
                EXPECT_EQ((*m.players)[1].pos, 3);
            }),
        Message<OnStartGame>(
            R"({"method":"onStartGame","isSkyhu":true,"BoardNumb":"3","bones":"11=12=13","colors":"1=2","hu":true,)"
            R"("zjidx":1,"onedice":3,"twodice":5,"sideIdx":2,"leaveNum":80,"gamecode":778899,"boardNum":4,)"
            R"("left":83,"threedice":4,"fourdice":6,"circleTimes":2,"anbones":"19"})",
            [](const OnStartGame& m) {
                EXPECT_TRUE(m.isSkyhu);
                EXPECT_EQ(m.BoardNumb, "3");
                EXPECT_EQ(m.bones, "11=12=13");
                EXPECT_EQ(m.colors, "1=2");
                EXPECT_TRUE(m.hu);
                EXPECT_EQ(m.zjidx, 1);
                EXPECT_EQ(m.onedice, 3);
                EXPECT_EQ(m.twodice, 5);
                EXPECT_EQ(m.sideIdx, 2);
                EXPECT_EQ(m.leaveNum, 80);
                EXPECT_EQ(m.gamecode, 778899);
                EXPECT_EQ(m.boardNum, 4);
                EXPECT_EQ(m.left, 83);
                EXPECT_EQ(m.threedice, 4);
                EXPECT_EQ(m.fourdice, 6);
                EXPECT_EQ(m.circleTimes, 2);
                EXPECT_EQ(m.anbones, "19");
            }),
        Message<OnShowTime>(R"({"method":"onShowTime","count":15,"pos":1,"way":2,"status":1})",
                            [](const OnShowTime& m) {
                                EXPECT_EQ(m.count, 15);
                                EXPECT_EQ(m.pos, 1);
                                EXPECT_EQ(m.way, 2);
                                EXPECT_EQ(m.status, 1);
                            }),
        Message<onShowReady>(R"({"method":"onShowReady","index":2,"number":3})",
                             [](const onShowReady& m) {
                                 EXPECT_EQ(m.index, 2);
                                 EXPECT_EQ(m.number, 3);
                             }),
        Message<onShowDismiss>(R"({"method":"onShowDismiss","index":1,"number":2})",
                               [](const onShowDismiss& m) {
                                   EXPECT_EQ(m.index, 1);
                                   EXPECT_EQ(m.number, 2);
                               }),
        Message<onShowBuy>(R"({"method":"onShowBuy","index":3,"mouths":"0=1;1=0"})",
                           [](const onShowBuy& m) {
                               EXPECT_EQ(m.index, 3);
                               EXPECT_EQ(m.mouths, "0=1;1=0");
                           }),
        Message<OnUserJoin>(R"({"method":"onUserJoin","uid":1003,"uname":"\u5F20\u4E09","head":5,"credit":100,"pos":3})",
                            [](const OnUserJoin& m) {
                                EXPECT_EQ(m.uid, 1003);
                                EXPECT_EQ(m.uname, "张三");
                                EXPECT_EQ(m.head, 5);
                                EXPECT_EQ(m.credit, 100);
                                EXPECT_EQ(m.pos, 3);
                            }),
        Message<onUserLeave>(R"({"method":"onUserLeave","uid":1003,"uname":"bob","head":6,"credit":90,"pos":2})",
                             [](const onUserLeave& m) {
                                 EXPECT_EQ(m.uid, 1003);
                                 EXPECT_EQ(m.uname, "bob");
                                 EXPECT_EQ(m.head, 6);
                                 EXPECT_EQ(m.credit, 90);
                                 EXPECT_EQ(m.pos, 2);
                             }),
        Message<OnRoomJoin>(
            R"({"method":"onRoomJoin","status":1,"way":3,"dou":1,"pay":2,"maxusers":4,"loc":1,"playway":5,)"
            R"("roomstatus":0,"other":[{"uid":1001,"isready":true,"index":0,"pos":1,"doubletype":2,)"
            R"("username":"alice","head":"http://h/1.png","credit":100,"readyrun":true,"readydismiss":true,)"
            R"("isowner":true},{"uid":1002,"pos":2}]})",
            [](const OnRoomJoin& m) {
                EXPECT_EQ(m.status, 1);
                EXPECT_EQ(m.way, 3);
                EXPECT_EQ(m.dou, 1);
                EXPECT_EQ(m.pay, 2);
                EXPECT_EQ(m.maxusers, 4);
                EXPECT_EQ(m.loc, 1);
                EXPECT_EQ(m.playway, 5);
                ASSERT_TRUE(m.other.has_value());
                ASSERT_EQ(m.other->size(), 2u);
                const auto& a = (*m.other)[0];
                EXPECT_EQ(a.uid, 1001);
                EXPECT_TRUE(a.isready);
                EXPECT_EQ(a.pos, 1);
                EXPECT_EQ(a.doubletype, 2);
                EXPECT_EQ(a.username, "alice");
                EXPECT_EQ(a.head, "http://h/1.png");
                EXPECT_EQ(a.credit, 100);
                EXPECT_TRUE(a.readyrun);
                EXPECT_TRUE(a.readydismiss);
                EXPECT_TRUE(a.isowner);
                const auto& b = (*m.other)[1];  // absent members of an item keep their defaults
                EXPECT_EQ(b.pos, 2);
                EXPECT_FALSE(b.isowner);
                EXPECT_FALSE(b.head.has_value());
            }),
        Message<onReJoinRoom>(
            R"({"method":"onReJoinRoom","directTo":"main","uid":1001,"head":"h.png","sex":1,"token":"tk","gold":"0",)"
            R"("username":"alice","roomname":"room_1001","roomcode":123456,"ip":"10.0.0.2","roomway":3,"payway":2,)"
            R"("maxusers":4,"card":12,"reportTo":7,"other":[{"uid":1001,"isready":true,"index":0,"pos":1,)"
            R"("doubletype":0,"username":"alice","head":"h.png","credit":100,"isowner":true,"sum":-5}]})",
            [](const onReJoinRoom& m) {
                EXPECT_EQ(m.directTo, "main");
                EXPECT_EQ(m.uid, 1001);
                EXPECT_EQ(m.head, "h.png");
                EXPECT_EQ(m.sex, 1);
                EXPECT_EQ(m.token, "tk");
                EXPECT_EQ(m.gold, "0");
                EXPECT_EQ(m.username, "alice");
                EXPECT_EQ(m.roomname, "room_1001");
                EXPECT_EQ(m.roomcode, 123456);
                EXPECT_EQ(m.ip, "10.0.0.2");
                EXPECT_EQ(m.roomway, 3);
                EXPECT_EQ(m.payway, 2);
                EXPECT_EQ(m.maxusers, 4);
                EXPECT_EQ(m.card, 12);
                EXPECT_EQ(m.reportTo, 7);
                ASSERT_TRUE(m.other.has_value());
                ASSERT_EQ(m.other->size(), 1u);
                EXPECT_EQ((*m.other)[0].head, "h.png");
                EXPECT_TRUE((*m.other)[0].isowner);
                EXPECT_EQ((*m.other)[0].sum, -5);
            }),
        Message<onGetRoomLocation>(
            R"({"info":[{"uid":1001,"index":0,"location":"36.06=103.83"},{"uid":1002,"index":1,"location":""}],)"
            R"("method":"onGetRoomLocation"})",
            [](const onGetRoomLocation& m) {
                ASSERT_TRUE(m.info.has_value());
                ASSERT_EQ(m.info->size(), 2u);
                EXPECT_EQ((*m.info)[0].uid, 1001);
                EXPECT_EQ((*m.info)[0].location, "36.06=103.83");
                EXPECT_EQ((*m.info)[1].index, 1);
                EXPECT_EQ((*m.info)[1].location, "");
            }),
        Message<OnGameEnd>(
            R"({"method":"onGameEnd","roomway":3,"result":[{"pos":0,"hu":1,"sum":20,"score":8,"bone":"11=12",)"
            R"("hubone":"13","doorsNumber":1,"doorsinfo":"22=3"},{"pos":1,"score":-8}],)"
            R"("score":[{"index":0,"uid":1001,"mouths":"0=1;1=0","score":8}]})",
            [](const OnGameEnd& m) {
                EXPECT_EQ(m.roomway, 3);
                ASSERT_TRUE(m.result.has_value());
                ASSERT_EQ(m.result->size(), 2u);
                const auto& r = (*m.result)[0];
                EXPECT_EQ(r.hu, 1);
                EXPECT_EQ(r.sum, 20);
                EXPECT_EQ(r.score, 8);
                EXPECT_EQ(r.bone, "11=12");
                EXPECT_EQ(r.hubone, "13");
                EXPECT_EQ(r.doorsNumber, 1);
                EXPECT_EQ(r.doorsinfo, "22=3");
                EXPECT_EQ((*m.result)[1].score, -8);
                ASSERT_TRUE(m.score.has_value());
                ASSERT_EQ(m.score->size(), 1u);
                EXPECT_EQ((*m.score)[0].uid, 1001);
                EXPECT_EQ((*m.score)[0].mouths, "0=1;1=0");
                EXPECT_EQ((*m.score)[0].score, 8);
            }),
        Message<PlayerTalk>(R"({"method":"PlayerTalk","uid":1002,"val":"1002_17.wav"})",
                            [](const PlayerTalk& m) {
                                EXPECT_EQ(m.uid, 1002);
                                EXPECT_EQ(m.val, "1002_17.wav");
                            }),
        Message<onShowWords>(R"({"method":"onShowWords","index":1,"words":"\u4F60\u597D"})",
                             [](const onShowWords& m) {
                                 EXPECT_EQ(m.index, 1);
                                 EXPECT_EQ(m.words, "你好");
                             }),
        Message<onContinueGameError>(R"({"method":"onContinueGameError","message":"3"})",
                                     [](const onContinueGameError& m) { EXPECT_EQ(m.message, "3"); }),
        Message<doubtTheGame>(R"({"method":"doubtTheGame","username":"bob"})",
                              [](const doubtTheGame& m) { EXPECT_EQ(m.username, "bob"); }),
        Message<onContinueGame>(R"({"method":"onContinueGame"})",
                                [](const onContinueGame& m) { EXPECT_EQ(m.method, "onContinueGame"); }),
        Message<onRoomCircleEnd>(R"({"method":"onRoomCircleEnd"})",
                                 [](const onRoomCircleEnd& m) { EXPECT_EQ(m.method, "onRoomCircleEnd"); }),
        Message<ReadyOutBone>(R"({"method":"readyOutBone"})",
                              [](const ReadyOutBone& m) { EXPECT_EQ(m.method, "readyOutBone"); }),

        // Sign-in and lobby.
        Message<OnLogin>(
            R"({"method":"onLogin","directTo":"main","uid":1001,"head":"http://h/1.png","token":"tk1","gold":"0",)"
            R"("username":"alice","usersize":2,"ip":"10.0.0.2","sex":1,"card":"12","reportTo":"7","agentid":55,)"
            R"("email":"a@b.c","phone":"138","truename":"\u674E\u56DB","idcard":"","flag":"1"})",
            [](const OnLogin& m) {
                EXPECT_EQ(m.directTo, "main");
                EXPECT_EQ(m.uid, 1001);
                EXPECT_EQ(m.head, "http://h/1.png");
                EXPECT_EQ(m.token, "tk1");
                EXPECT_EQ(m.gold, "0");
                EXPECT_EQ(m.username, "alice");
                EXPECT_EQ(m.usersize, 2);
                EXPECT_EQ(m.ip, "10.0.0.2");
                EXPECT_EQ(m.sex, 1);
                EXPECT_EQ(m.card, "12");
                EXPECT_EQ(m.reportTo, "7");
                EXPECT_EQ(m.agentid, 55);
                EXPECT_EQ(m.email, "a@b.c");
                EXPECT_EQ(m.phone, "138");
                EXPECT_EQ(m.truename, "李四");
                EXPECT_EQ(m.idcard, "");
                EXPECT_EQ(m.flag, "1");
            }),
        Message<OnReLogin>(
            R"({"method":"onReLogin","directTo":"main","uid":1001,"head":"h.png","token":"tk","username":"alice",)"
            R"("ip":"10.0.0.2","sex":1,"gold":"0","roomstatus":1,"zjidx":2,"gamecode":778899,"boardNum":3,)"
            R"("roomcode":123456,"roomname":"room_1001","maxusers":4,"left":50,"onedice":1,"twodice":2,)"
            R"("threedice":3,"fourdice":4,"sideIdx":1,"leaveNum":49,"curpos":3,"curbone":27,"canhu":true,)"
            R"("cangang":false,"canpeng":true,"hasting":true,"bones":"11=12","fetchnumber":9,"circleTimes":2,)"
            R"("card":12,"reportTo":7,"anbones":"11","other":[{"uid":1001,"isready":true,"index":0,"pos":1,)"
            R"("sum":-3,"doubletype":1,"username":"alice","head":"h.png","credit":100,"iszhuang":1,)"
            R"("doorsinfo":"22=3;31=2","bonelen":8,"oldbones":"11=45","readyrun":true,"readydismiss":true,)"
            R"("flower":2}],"pay":4,"playway":1,"roomway":5,"phone":"138","truename":"t","idcard":"id","flag":"2"})",
            [](const OnReLogin& m) {
                EXPECT_EQ(m.uid, 1001);
                EXPECT_EQ(m.head, "h.png");
                EXPECT_EQ(m.token, "tk");
                EXPECT_EQ(m.username, "alice");
                EXPECT_EQ(m.ip, "10.0.0.2");
                EXPECT_EQ(m.sex, 1);
                EXPECT_EQ(m.gold, "0");
                EXPECT_EQ(m.roomstatus, 1);
                EXPECT_EQ(m.zjidx, 2);
                EXPECT_EQ(m.gamecode, 778899);
                EXPECT_EQ(m.boardNum, 3);
                EXPECT_EQ(m.roomcode, 123456);
                EXPECT_EQ(m.roomname, "room_1001");
                EXPECT_EQ(m.maxusers, 4);
                EXPECT_EQ(m.left, 50);
                EXPECT_EQ(m.onedice, 1);
                EXPECT_EQ(m.twodice, 2);
                EXPECT_EQ(m.threedice, 3);
                EXPECT_EQ(m.fourdice, 4);
                EXPECT_EQ(m.sideIdx, 1);
                EXPECT_EQ(m.leaveNum, 49);
                EXPECT_EQ(m.curpos, 3);
                EXPECT_EQ(m.curbone, 27);
                EXPECT_TRUE(m.canhu);
                EXPECT_FALSE(m.cangang);
                EXPECT_TRUE(m.canpeng);
                EXPECT_TRUE(m.hasting);
                EXPECT_EQ(m.bones, "11=12");
                EXPECT_EQ(m.fetchnumber, 9);
                EXPECT_EQ(m.circleTimes, 2);
                EXPECT_EQ(m.card, 12);
                EXPECT_EQ(m.reportTo, 7);
                EXPECT_EQ(m.anbones, "11");
                EXPECT_EQ(m.pay, 4);
                EXPECT_EQ(m.playway, 1);
                EXPECT_EQ(m.roomway, 5);
                EXPECT_EQ(m.phone, "138");
                EXPECT_EQ(m.truename, "t");
                EXPECT_EQ(m.idcard, "id");
                EXPECT_EQ(m.flag, "2");
                ASSERT_TRUE(m.other.has_value());
                ASSERT_EQ(m.other->size(), 1u);
                const auto& o = (*m.other)[0];
                EXPECT_EQ(o.uid, 1001);
                EXPECT_TRUE(o.isready);
                EXPECT_EQ(o.pos, 1);
                EXPECT_EQ(o.sum, -3);
                EXPECT_EQ(o.doubletype, 1);
                EXPECT_EQ(o.head, "h.png");
                EXPECT_EQ(o.credit, 100);
                EXPECT_EQ(o.iszhuang, 1);
                EXPECT_EQ(o.doorsinfo, "22=3;31=2");
                EXPECT_EQ(o.bonelen, 8);
                EXPECT_EQ(o.oldbones, "11=45");
                EXPECT_TRUE(o.readyrun);
                EXPECT_TRUE(o.readydismiss);
                EXPECT_EQ(o.flower, 2);
            }),
        Message<onWeixinLogined>(R"({"method":"onWeixinLogined","uid":"1001","pass":"pw"})",
                                 [](const onWeixinLogined& m) {
                                     EXPECT_EQ(m.uid, "1001");
                                     EXPECT_EQ(m.pass, "pw");
                                 }),
        Message<onOtherLogin>(R"({"method":"onOtherLogin","directTo":"main","newip":"1.2.3.4","oldip":"5.6.7.8"})",
                              [](const onOtherLogin& m) {
                                  EXPECT_EQ(m.newip, "1.2.3.4");
                                  EXPECT_EQ(m.oldip, "5.6.7.8");
                              }),
        Message<onJoinRoomOtherUser>(R"({"method":"onJoinRoomOtherUser","uid":1004,"nick":"carol","roomcode":123456})",
                                     [](const onJoinRoomOtherUser& m) {
                                         EXPECT_EQ(m.uid, 1004);
                                         EXPECT_EQ(m.nick, "carol");
                                         EXPECT_EQ(m.roomcode, 123456);
                                     }),
        Message<onCreateRoom>(
            R"({"method":"onCreateRoom","roomname":"room_1001","roomid":9,"basecoin":1,"roomcode":123456,"play":2})",
            [](const onCreateRoom& m) {
                EXPECT_EQ(m.roomname, "room_1001");
                EXPECT_EQ(m.roomid, 9);
                EXPECT_EQ(m.basecoin, 1);
                EXPECT_EQ(m.roomcode, 123456);
                EXPECT_EQ(m.play, 2);
            }),
        Message<onRegetCard>(R"({"method":"onRegetCard","cards":15})",
                             [](const onRegetCard& m) { EXPECT_EQ(m.cards, 15); }),
        Message<showNotice>(R"({"method":"showNotice","directTo":"main","message":"\u6B22\u8FCE"})",
                            [](const showNotice& m) {
                                EXPECT_EQ(m.directTo, "main");
                                EXPECT_EQ(m.message, "欢迎");
                            }),
    };
}

TEST(MessageRecords, EveryMessageReadsItsFullLine) {
    for (const auto& c : MessageCases()) {
        SCOPED_TRACE(c.name);
        c.check(c.line);
    }
}

TEST(MessageRecords, AnUndeclaredMemberFailsEveryMessage) {
    for (const auto& c : MessageCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.parses(c.line));
        EXPECT_FALSE(c.parses("{\"seat\":1," + c.line.substr(1)));
        // Names match case-sensitively.
        EXPECT_FALSE(c.parses("{\"Method\":\"x\"," + c.line.substr(1)));
    }
}

template <class R>
bool Parses(const std::string& line) {
    return wire::Parse<R>(line).ok();
}

struct KindCase {
    const char* name;
    std::function<bool(const std::string&)> parses;
    std::string line;
    bool accepted;
};

TEST(MessageRecords, MembersMustCarryTheirDeclaredKind) {
    const KindCase cases[] = {
        // "head": an integer for joins and leaves, a text in room entries and re-joins.
        {"join, head int", Parses<OnUserJoin>, R"({"method":"onUserJoin","head":3})", true},
        {"join, head text", Parses<OnUserJoin>, R"({"method":"onUserJoin","head":"3"})", false},
        {"leave, head int", Parses<onUserLeave>, R"({"method":"onUserLeave","head":3})", true},
        {"leave, head text", Parses<onUserLeave>, R"({"method":"onUserLeave","head":"3"})", false},
        {"room entry, head text", Parses<OnRoomJoin>, R"({"method":"onRoomJoin","other":[{"head":"3"}]})", true},
        {"room entry, head int", Parses<OnRoomJoin>, R"({"method":"onRoomJoin","other":[{"head":3}]})", false},
        {"re-join, head text", Parses<onReJoinRoom>, R"({"head":"3","other":[{"head":"3"}]})", true},
        {"re-join, head int", Parses<onReJoinRoom>, R"({"head":3})", false},
        {"re-join entry, head int", Parses<onReJoinRoom>, R"({"other":[{"head":3}]})", false},
        // "card" and "reportTo": texts at sign-in, integers on re-login and re-join.
        {"login, card text", Parses<OnLogin>, R"({"card":"12","reportTo":"7"})", true},
        {"login, card int", Parses<OnLogin>, R"({"card":12})", false},
        {"login, reportTo int", Parses<OnLogin>, R"({"reportTo":7})", false},
        {"re-login, card int", Parses<OnReLogin>, R"({"card":12,"reportTo":7})", true},
        {"re-login, card text", Parses<OnReLogin>, R"({"card":"12"})", false},
        {"re-join, reportTo text", Parses<onReJoinRoom>, R"({"reportTo":"7"})", false},
        {"WeChat answer, uid int", Parses<onWeixinLogined>, R"({"uid":1001})", false},
        // Strict kinds everywhere else.
        {"int as text", Parses<ShowUserTing>, R"({"pos":"2"})", false},
        {"int as float", Parses<ShowUserTing>, R"({"pos":2.0})", false},
        {"int as null", Parses<ShowUserTing>, R"({"pos":null})", false},
        {"int out of range", Parses<ShowUserTing>, R"({"pos":4294967296})", false},
        {"bool as number", Parses<ShowUserGrabCanOper>, R"({"hu":1})", false},
        {"text as number", Parses<onShowWords>, R"({"words":5})", false},
        {"text as null", Parses<onShowWords>, R"({"words":null})", true},
        {"list as null", Parses<OnStartProcess>, R"({"players":null})", true},
        {"list as object", Parses<OnStartProcess>, R"({"players":{"uid":1}})", false},
        {"list of non-objects", Parses<OnStartProcess>, R"({"players":[1]})", false},
        {"undeclared member in a list item", Parses<OnStartProcess>, R"({"players":[{"uid":1,"seat":2}]})", false},
        {"undeclared member in a re-login seat", Parses<OnReLogin>, R"({"other":[{"uid":1,"zhuang":1}]})", false},
        {"re-join with an unknown member", Parses<onReJoinRoom>, R"({"method":"onReJoinRoom","uid":1,"seat":2})",
         false},
        {"not an object", Parses<ShowUserTing>, R"([{"pos":1}])", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.parses(c.line), c.accepted) << c.line;
    }
}

TEST(MessageRecords, AbsentMembersKeepTheirDefaults) {
    auto time = wire::Parse<OnShowTime>(R"({"method":"onShowTime","count":5,"pos":2})");
    ASSERT_TRUE(time.ok()) << time.error();
    EXPECT_EQ(time.value().count, 5);
    EXPECT_EQ(time.value().way, 0);
    EXPECT_EQ(time.value().status, 0);

    auto relogin = wire::Parse<OnReLogin>(R"({"method":"onReLogin"})");
    ASSERT_TRUE(relogin.ok()) << relogin.error();
    EXPECT_EQ(relogin.value().uid, 0);
    EXPECT_FALSE(relogin.value().canhu);
    EXPECT_FALSE(relogin.value().token.has_value());
    EXPECT_FALSE(relogin.value().other.has_value());

    // An empty array is an empty list, not an absent one.
    auto empty = wire::Parse<onGetRoomLocation>(R"({"info":[],"method":"onGetRoomLocation"})");
    ASSERT_TRUE(empty.ok()) << empty.error();
    ASSERT_TRUE(empty.value().info.has_value());
    EXPECT_TRUE(empty.value().info->empty());
    auto absent = wire::Parse<onGetRoomLocation>(R"({"method":"onGetRoomLocation"})");
    ASSERT_TRUE(absent.ok()) << absent.error();
    EXPECT_FALSE(absent.value().info.has_value());
}

TEST(MessageRecords, MemberOrderOnTheLineDoesNotMatter) {
    auto m = wire::Parse<ShowUserPG>(R"({"bonelen":1,"way":4,"pos":2,"boneVal":33,"method":"ShowUserPG"})");
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m.value().way, 4);
    EXPECT_EQ(m.value().pos, 2);
    EXPECT_EQ(m.value().boneVal, 33);
}

}  // namespace
}  // namespace mj
