// Framing and CRC check of SML frames; their messages are read by libsml.
#include "SmlFrames.h"

#include "meter/core/Crc16.h"

// A build without libsml (the Windows build: its sources are not at hand there) reads no SML
// messages; every frame then counts as unreadable.
#if __has_include(<sml/sml_file.h>)
#define STROVIA_HAVE_LIBSML 1
#include <sml/sml_file.h>
#include <sml/sml_get_list_response.h>
#include <sml/sml_list.h>
#include <sml/sml_value.h>
#endif

#include <cmath>

namespace {

const QByteArray kEscape("\x1b\x1b\x1b\x1b", 4);
const QByteArray kStart = kEscape + QByteArray("\x01\x01\x01\x01", 4);
constexpr qsizetype kMaxFrame = 65536;

// DLMS units: Wh and W.
constexpr int kUnitWh = 30, kUnitW = 27;

} // namespace

#ifndef STROVIA_HAVE_LIBSML
bool ReadSmlFile(const QByteArray&, TMeterValues&) {
    return false;
}
#else
bool ReadSmlFile(const QByteArray& file, TMeterValues& v) {
    QByteArray copy = file; // libsml reads through a non-const pointer
    sml_file* f =
        sml_file_parse(reinterpret_cast<unsigned char*>(copy.data()), size_t(copy.size()));
    if (!f) return false;
    bool ok = true;
    for (short m = 0; m < f->messages_len; ++m) {
        const sml_message* msg = f->messages[m];
        if (!msg || !msg->message_body || !msg->message_body->tag ||
            *msg->message_body->tag != SML_MESSAGE_GET_LIST_RESPONSE)
            continue;
        const auto* body = static_cast<const sml_get_list_response*>(msg->message_body->data);
        for (sml_list* e = body ? body->val_list : nullptr; e; e = e->next) {
            if (!e->obj_name || e->obj_name->len < 5 || !e->value) continue;
            const unsigned char* o = e->obj_name->str;
            if (o[0] != 1) continue; // electricity
            double x = sml_value_to_double(e->value);
            if (e->scaler) x *= std::pow(10.0, *e->scaler);
            const int unit = e->unit ? *e->unit : 0;
            if (!std::isfinite(x)) {
                ok = false;
                continue;
            }
            if (o[2] == 1 && o[3] == 8 && o[4] == 0 && unit == kUnitWh)
                v.Import = x / 1000;
            else if (o[2] == 2 && o[3] == 8 && o[4] == 0 && unit == kUnitWh)
                v.Export = x / 1000;
            else if (o[2] == 16 && o[3] == 7 && o[4] == 0 && unit == kUnitW)
                v.Power = x / 1000;
        }
    }
    sml_file_free(f);
    return ok;
}
#endif

void TSmlDecoder::Feed(QByteArrayView bytes, std::vector<TMeterValues>& out) {
    FBuf.append(bytes);
    for (;;) {
        const qsizetype start = FBuf.indexOf(kStart);
        if (start < 0) {
            // Keep what may be the beginning of a start sequence.
            if (FBuf.size() > 7) FBuf.remove(0, FBuf.size() - 7);
            return;
        }
        FBuf.remove(0, start);
        // Walk the frame in steps of four: an escape is followed by another (an escaped
        // escape in the data), by a new start, or by the end 1A, padding count and CRC.
        QByteArray file;
        qsizetype pos = 8;
        bool done = false, restart = false;
        while (!done && !restart && pos + 4 <= FBuf.size()) {
            const QByteArrayView chunk = QByteArrayView(FBuf).sliced(pos, 4);
            if (chunk != kEscape) {
                file.append(chunk);
                pos += 4;
                continue;
            }
            if (pos + 8 > FBuf.size()) break;
            const QByteArrayView next = QByteArrayView(FBuf).sliced(pos + 4, 4);
            if (next == kEscape) {
                file.append(kEscape);
                pos += 8;
            } else if (next[0] == '\x1a') {
                const int pad = static_cast<uint8_t>(next[1]);
                const uint16_t crc =
                    uint16_t(static_cast<uint8_t>(next[2]) | static_cast<uint8_t>(next[3]) << 8);
                TMeterValues v;
                const bool good = pad <= 3 && pad <= file.size() &&
                                  crc == Crc16X25(QByteArrayView(FBuf).first(pos + 6));
                if (good) file.chop(pad);
                if (good && ReadSmlFile(file, v) && v.Import)
                    out.push_back(v);
                else
                    ++FDropped;
                FBuf.remove(0, pos + 8);
                done = true;
            } else { // a new start (or garbage): the frame so far is lost
                ++FDropped;
                FBuf.remove(0, pos);
                restart = true;
            }
        }
        if (done || restart) continue;
        if (FBuf.size() > kMaxFrame) ++FDropped, FBuf.clear();
        return;
    }
}
