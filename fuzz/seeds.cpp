// Writes the seed inputs of the fuzz targets: the sample service's own replies, fetched over HTTP
// from an in-process instance, and the dates, numbers and colours found in them.
//
//   quillmoor-fuzz-seeds <folder>    writes <folder>/<target>/<n>.seed

#include "SampleService.h"
#include "records/WireText.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <iterator>

#include <zlib.h>

using namespace quillmoor;

namespace {

// `text` compressed by zlib with `windowBits` (31: gzip, 15: zlib, -15: raw deflate).
QByteArray compressed(const QByteArray& text, int windowBits) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&z, uLong(text.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : QByteArray();
}

struct Seeds {
    QString folder;
    QHash<QString, int> counts;
    QHash<QString, QSet<QByteArray>> seen;

    void write(const QString& target, const QByteArray& bytes) {
        if (bytes.isEmpty() || seen[target].contains(bytes))
            return;
        seen[target].insert(bytes);
        QDir().mkpath(folder + u'/' + target);
        QFile file(QStringLiteral("%1/%2/%3.seed").arg(folder, target).arg(++counts[target]));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    }

    // Dates, numbers and colours anywhere in a reply.
    void harvest(const QJsonValue& value) {
        if (value.isObject()) {
            for (const QJsonValue& v : value.toObject())
                harvest(v);
        } else if (value.isArray()) {
            for (const QJsonValue& v : value.toArray())
                harvest(v);
        } else if (value.isDouble()) {
            write(QStringLiteral("numbers"), wire::shortestDecimal(value.toDouble()).toUtf8());
        } else if (value.isString()) {
            const QString text = value.toString();
            if (wire::parseRfc3339(text))
                write(QStringLiteral("dates"), text.toUtf8());
            else if (wire::parseNumber(text))
                write(QStringLiteral("numbers"), text.toUtf8());
            else if (text.startsWith(u'#') && text.size() <= 9)
                write(QStringLiteral("colors"), text.toUtf8());
            else if (counts.value(QStringLiteral("shown_text")) < 200)
                write(QStringLiteral("shown_text"), text.toUtf8());
        }
    }
};

QByteArray fetch(QNetworkAccessManager& nam, const QString& root, const QString& key, const QByteArray& method,
                 const QString& path, const QJsonObject& body = {}) {
    QNetworkRequest request(QUrl(root + path));
    request.setRawHeader("X-Proxy-Key", key.toUtf8());
    request.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply =
        nam.sendCustomRequest(request, method, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    return bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillmoor-fuzz-seeds <folder>\n");
        return 2;
    }
    Seeds seeds{QString::fromLocal8Bit(argv[1]), {}, {}};

    // The server on a thread of its own, as in the tests.
    QThread thread;
    auto* service = new sample::SampleService(sample::SampleService::Options{});
    service->moveToThread(&thread);
    thread.start();
    quint16 port = 0;
    QMetaObject::invokeMethod(service, [&] { port = service->listen(0); }, Qt::BlockingQueuedConnection);
    if (port == 0) {
        std::fprintf(stderr, "the sample service could not listen\n");
        return 1;
    }
    const QString root = service->siteRoot();
    const QString key = service->options().proxyKey;
    QNetworkAccessManager nam;
    const auto ask = [&](const QByteArray& method, const QString& path, const QJsonObject& body = {}) {
        return fetch(nam, root, key, method, path, body);
    };

    const QByteArray orders = ask("GET", QStringLiteral("/api/orders"));
    // Small seeds: one order each (the whole list is hundreds of kilobytes, and a fuzzer mutating it
    // manages only thousands of runs), the empty list, and orders with and without items.
    {
        const QJsonObject reply = QJsonDocument::fromJson(orders).object();
        for (auto it = reply.begin(); it != reply.end(); ++it) {
            if (!it.value().isArray())
                continue;
            seeds.write(QStringLiteral("order_list"), QJsonDocument(QJsonObject{{it.key(), QJsonArray()}}).toJson(QJsonDocument::Compact));
            const QJsonArray list = it.value().toArray();
            for (qsizetype i = 0; i < list.size() && i < 12; ++i) {
                QJsonObject one = reply;
                one.insert(it.key(), QJsonArray{list.at(i)});
                seeds.write(QStringLiteral("order_list"), QJsonDocument(one).toJson(QJsonDocument::Compact));
            }
            if (!list.isEmpty()) {
                QJsonObject bare = list.first().toObject();
                bare.insert(QStringLiteral("items"), QJsonArray());
                QJsonObject one = reply;
                one.insert(it.key(), QJsonArray{bare});
                seeds.write(QStringLiteral("order_list"), QJsonDocument(one).toJson(QJsonDocument::Compact));
            }
        }
    }
    const QByteArray pods = ask("GET", QStringLiteral("/api/printondemand"));
    seeds.write(QStringLiteral("pod_list"), pods);
    for (const QJsonValue& order : QJsonDocument::fromJson(pods).object().value(QStringLiteral("data")).toArray()) {
        const QString id = order.toObject().value(QStringLiteral("orderID")).toString();
        seeds.write(QStringLiteral("pod_single"),
                    ask("PUT", QStringLiteral("/api/printondemand/update/%1/advance").arg(id)));
        if (seeds.counts.value(QStringLiteral("pod_single")) >= 4)
            break;
    }
    const QByteArray items = ask("GET", QStringLiteral("/api/Items"));
    seeds.write(QStringLiteral("catalogue"), items);
    const QByteArray users = ask("GET", QStringLiteral("/api/user"));
    seeds.write(QStringLiteral("users"), users);
    sample::Data defaults;
    seeds.write(QStringLiteral("signin"), ask("POST", QStringLiteral("/api/login"),
                                              {{QStringLiteral("username"), defaults.adminEmail},
                                               {QStringLiteral("password"), defaults.adminPassword},
                                               {QStringLiteral("role"), QStringLiteral("admin")}}));
    seeds.write(QStringLiteral("signin"), ask("POST", QStringLiteral("/api/login"),
                                              {{QStringLiteral("username"), QStringLiteral("nobody@example.org")},
                                               {QStringLiteral("password"), QStringLiteral("wrong")},
                                               {QStringLiteral("role"), QStringLiteral("admin")}}));
    for (const QJsonValue& user : QJsonDocument::fromJson(users).object().value(QStringLiteral("Users")).toArray()) {
        const QString id = QString::number(user.toObject().value(QStringLiteral("ID")).toInteger());
        seeds.write(QStringLiteral("account_reply"),
                    ask("POST", QStringLiteral("/api/block"),
                        {{QStringLiteral("user_id"), id}, {QStringLiteral("blocked_by"), QStringLiteral("Admin")}}));
        seeds.write(QStringLiteral("account_reply"),
                    ask("PUT", QStringLiteral("/api/restricted"), {{QStringLiteral("user_id"), id}}));
        if (seeds.counts.value(QStringLiteral("account_reply")) >= 6)
            break;
    }
    seeds.write(QStringLiteral("account_reply"), ask("POST", QStringLiteral("/api/block"), {}));

    for (const QByteArray& reply : {orders, pods, items, users})
        seeds.harvest(QJsonDocument::fromJson(reply).isObject() ? QJsonValue(QJsonDocument::fromJson(reply).object())
                                                                : QJsonValue(QJsonDocument::fromJson(reply).array()));

    // The log's redaction rule: small replies, and texts with each shape of secret it hides.
    for (const QString& target : {QStringLiteral("signin"), QStringLiteral("account_reply"), QStringLiteral("pod_single")})
        for (const QByteArray& seed : std::as_const(seeds.seen[target]))
            seeds.write(QStringLiteral("redaction"), seed);
    for (const char* text :
         {"{\"token\":\"t\",\"m\":\"Bearer abc.def==\",\"apiKey\":1,\"n\":[{\"name\":\"X-Proxy-Key\",\"value\":\"k\"}]}",
          "[{\"value\":{\"v\":1},\"key\":\"Cookie\"}]", "{\"body\":\"{\\\"pwd\\\":\\\"p\\\"}\",\"url\":\"https:\\/\\/u:p@h\\/x\"}",
          "GET https://u:p@shop.example/x?token=t&otp=1#signature=s", "Authorization: Basic YTpi\r\nX-Proxy-Key: k\r\n",
          "Unauthorized (bearer:t) password hunter2; password is x; api_key='k'",
          "{\"headers\":[[\"X-Proxy-Key\",\"k\"],[\"Accept\",\"*/*\"]]}",
          "{\"log\":\"{\\\"body\\\":\\\"{\\\\\\\"apiKey\\\\\\\":\\\\\\\"k\\\\\\\"}\\\"}\"}",
          "Cookie: sid=s; theme=t\r\nSet-Cookie: id=i; Path=/; HttpOnly\r\ntoken:\r\n  t",
          "GET https://auth.example.org:8443/cb?next=%2Fx%3Ftoken%3Dt%26page%3D2&sig=s",
          "use Bearer \"t\" or Bearer\xC2\xA0t; a_very_long_name_of_seventy_characters_or_so_that_ends_in_the_word_token=t",
          "{\"notes\":\"Turkey: ships Monday. Ring bearer Max, gold. Author: Ann\",\"name\":\"Monkey=Blue mug\"}",
          // Folded header lines and values on a later line.
          "Authorization: Bearer\r\n abc.def-1\r\nAccept: */*",
          "Authorization: Basic\r\n\tdjE6cA==\r\nX-Api-Key:\r\n k1\r\n k2\r\nCookie: sid=c1;\r\n\ttheme=c2\r\n"
          "Set-Cookie:\r\n id=c3;\r\n Path=/; HttpOnly",
          "token=\nt1\npassword\n\nhunter2\npassword =\n v1\nAuthorization: Digest username=\"a\", response=\"r1\"",
          "{\"body\":\"Authorization: Bearer\\r\\n\\tq1\\r\\nAccept: */*\"}",
          // Names in their forms, and ordinary texts.
          "pin=1234&sid=ab12&csrf=c9 GET /login?p%61ssword=p1 see //u:p@h/x api key ak1 Bearer b1|tail",
          "{\"tokenCount\":3,\"primaryKey\":\"id\",\"cookieConsent\":true,\"token\":null}\nPassword reset requested\n"
          "Key: A4 print\nTokens: 5 left\nCookies: 3",
          // Labels apart from their values, markup written with references, the known secrets in
          // named references and byte escapes.
          "env:\n- name: API_TOKEN\n  value: t1\n<p><b>Secret:</b> s1</p><strong>password</strong>: p1<br>\n"
          "{'password': b'p2', 'token': u\"t2\"}\n<tr><td><b>password</b></td><td><code>p3</code></td></tr>",
          "&lt;password&gt;p4&lt;/password&gt; login?user=ann&amp;password&#61;p5&amp;token&#x3D;t3&amp;pwd&equals;p6\n"
          "&lt;input name=&quot;csrf_token&quot; value=&quot;c1&quot;&gt;",
          "<input type=text name=pw value=p7 size=8><input type=password value=p8><add key=\"ApiKey\" value=\"k1\"/>"
          "<entry key=\"password\">p9</entry>\n<setting name=\"ClientSecret\">\n  <value>s2</value>\n</setting>",
          "--XyZ\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\np10\r\n--XyZ--\r\n"
          "curl -u admin:p11 https://shop.example/x; curl --user 'ann:p12'\nGET /cb?next=%2Fx%253Ftoken%253Dt4%2526page%253D2",
          "<p>7q!3x&period;9k&num;2w</p> {\"note\":\"7q\\u0026excl;3x.9k#2w\"} b'7q\\x213x\\x2e9k#2w'",
          // Numeric references without ";" in a run, a line break within a reference, near forms of a
          // command's user, and texts that keep their words.
          "<p>&#55&#113&#x21&#X33&#120&#46&#57&#107&#35&#50&#119</p> 7q!3x&peri\nod;9k#2w\n"
          "curl -u'ann:p13' -vuann:p14 -kvu ann:p15\nPW-200: pump housing\nReset your password using the link we sent."})
        seeds.write(QStringLiteral("redaction"), QByteArray(text));
    // A raw line break inside a text: every member after it is still judged (the sign-in reply and
    // any body the log writes).
    const QByteArray lineBreak("{\"message\":\"Login\nsuccessful\",\"token\":\"t\",\"apiKey\":\"k\"}");
    seeds.write(QStringLiteral("signin"), lineBreak);
    seeds.write(QStringLiteral("redaction"), lineBreak);

    // The replies carry no colours: the program's own palette texts and the other accepted forms.
    for (const char* color : {"#C084FC", "#F472B6", "#18181B", "FFF", "#80FF0000", "0x1E90FF", " #abc\n"})
        seeds.write(QStringLiteral("colors"), QByteArray(color));
    // Names and messages with direction controls and right-to-left letters.
    for (const char* text : {"\u202ERTL", "\u2067Ada", "Noor\u2069\u202E 2", "\u202BZo\u00EB\u202C", "\u05D3\u05E0\u05D4 2",
                             "\u0644\u064A\u0644\u0649\r\n\u2066x", "\u202A\u2068a\u202C\u2069\u2029\u2069"})
        seeds.write(QStringLiteral("shown_text"), QByteArray(text));
    // Thousands of controls: embeddings left open, then isolate closers with no isolate open, and an
    // isolate under them all (the fuzzer also takes its longest seed as its longest input).
    seeds.write(QStringLiteral("shown_text"),
                QString(QString(2000, QChar(0x202A)) + QString(2000, QChar(0x2069))).toUtf8());
    seeds.write(QStringLiteral("shown_text"), QString(u"\u05D3\u2067" + QString(1500, QChar(0x202B)) +
                                                      QString(1500, QChar(0x2069)) + u"\u202C")
                                                  .toUtf8());

    // Pictures: the service's own PNGs, JPEGs' structures by hand (an EXIF segment holding a
    // thumbnail with its own start and end markers, restart markers and stuffed bytes, two scans,
    // and a motion photo's video after the end), GIFs and BMPs.
    for (const int side : {1, 7, 40})
        seeds.write(QStringLiteral("picture_end"), ask("GET", QStringLiteral("/uploads/testing/picture/seed.png?side=%1").arg(side)));
    const QByteArray thumbnail("\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\xFF\x00\xFF\xD9", 17);
    const QByteArray exif = QByteArray("\xFF\xE1\x00", 3) + char(2 + 6 + thumbnail.size()) + QByteArray("Exif\0\0", 6) + thumbnail;
    const QByteArray scan("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\xFF\x00\x34\xFF\xD0\x56\xFF\xD1\x78", 20);
    const QByteArray tables("\xFF\xDB\x00\x04\x00\x01\xFF\xC2\x00\x04\x08\x00\xFF\xDD\x00\x04\x00\x01", 18);
    const QByteArray start("\xFF\xD8", 2), end("\xFF\xFF\xD9", 3);
    const QByteArrayList jpegs{start + exif + tables + scan + end, start + tables + scan + tables + scan + end,
                               start + tables + scan + end + QByteArray("\0\0\0\x18" "ftypmp42", 12) + thumbnail};
    for (const QByteArray& jpeg : jpegs)
        seeds.write(QStringLiteral("picture_end"), jpeg);
    // GIFs: a screen with a table of two colours, a control extension, a picture with colours of its
    // own and its data over two blocks, a comment, a second picture, the trailer; and the older version
    // with one picture. BMPs of 2 × 2 pixels: an information header of 40 bytes, and the oldest of 12.
    const QByteArray screen("\x02\x00\x02\x00\x80\x00\x00" "\x00\x00\x00\xFF\xFF\xFF", 13);
    const QByteArray control("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
    const QByteArray picture("\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x80" "\x00\x00\x00\xFF\x00\x00"
                             "\x02\x02\x84\x51\x01\x00\x00",
                             23);
    const QByteArray comment("\x21\xFE\x03gif\x00", 7);
    const QByteArray plain("\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x02\x44\x0A\x00", 15);
    seeds.write(QStringLiteral("picture_end"), "GIF89a" + screen + control + picture + comment + control + plain + ';');
    seeds.write(QStringLiteral("picture_end"), "GIF87a" + screen + plain + ';');
    const QByteArray rows("\xFF\x00\x00\x00\xFF\x00\x00\x00\x00\x00\xFF\xFF\xFF\x00\x00\x00", 16);
    seeds.write(QStringLiteral("picture_end"),
                QByteArray("BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00" "\x28\x00\x00\x00\x02\x00\x00\x00"
                           "\x02\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x10\x00\x00\x00" "\x13\x0B\x00\x00"
                           "\x13\x0B\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00",
                           54) +
                    rows);
    seeds.write(QStringLiteral("picture_end"),
                QByteArray("BM\x2A\x00\x00\x00\x00\x00\x00\x00\x1A\x00\x00\x00" "\x0C\x00\x00\x00\x02\x00\x02\x00\x01\x00\x18\x00",
                           26) +
                    rows);

    // Bodies as sent: the users list plain, gzip (two members too, and padded with zero bytes) and
    // deflate in both its forms, under each bound and piece size (the first byte), and a run of zeros
    // that inflates far.
    const QByteArray zeros(256 * 1024, '\0');
    for (const QByteArray& text : {users.left(3000), zeros}) {
        const QByteArray gzip = compressed(text, 31);
        const QByteArray forms[] = {gzip, gzip + compressed("more", 31), gzip + QByteArray(512, '\0'),
                                    compressed(text, 15), compressed(text, -15), text};
        for (qsizetype form = 0; form < qsizetype(std::size(forms)); ++form)
            for (const int bound : {2, 4, 6})
                for (const int piece : {0, 3, 6}) {
                    const int encoding = form < 3 ? 0 : form < 5 ? 1 : 2;
                    seeds.write(QStringLiteral("body"),
                                QByteArray(1, char(bound + 8 * encoding + 32 * piece)) + char(form) + forms[form]);
                }
    }

    QMetaObject::invokeMethod(service, [&] { delete service; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();

    for (auto it = seeds.counts.cbegin(); it != seeds.counts.cend(); ++it)
        std::printf("🌱 [Fuzz] %s: %d seeds\n", qPrintable(it.key()), it.value());
    const QStringList expected{QStringLiteral("order_list"), QStringLiteral("pod_list"), QStringLiteral("pod_single"),
                               QStringLiteral("catalogue"), QStringLiteral("users"), QStringLiteral("signin"),
                               QStringLiteral("account_reply"), QStringLiteral("dates"), QStringLiteral("numbers"),
                               QStringLiteral("colors"), QStringLiteral("redaction"), QStringLiteral("shown_text"),
                               QStringLiteral("picture_end"), QStringLiteral("body")};
    bool complete = true;
    for (const QString& target : expected)
        if (seeds.counts.value(target) == 0) {
            std::fprintf(stderr, "no seed for %s\n", qPrintable(target));
            complete = false;
        }
    return complete ? 0 : 1;
}
