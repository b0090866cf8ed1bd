/*
 * Converts rendered samples to 16-bit PCM and stores them as WAV or Ogg Vorbis. The result of
 * toPcm16 is the input format of both writers. The Ogg path pushes three headers, the samples in
 * chunks and an end marker through the encoder into one stream, and writePages moves finished
 * pages to disk. A false result from writeOgg can leave a partial file behind.
 */
#include "Output.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

std::vector<int16_t> toPcm16(const std::vector<double>& buffer) {
    std::vector<int16_t> pcm(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i) {
        // 1.0 maps to 32767 and 0.5 to 16384; only input below -1.0 reaches -32768.
        const long v = std::lround(buffer[i] * 32767.0);
        pcm[i] = static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
    }
    return pcm;
}

bool writeWav(const std::string& path, const std::vector<int16_t>& pcm, unsigned sampleRate) {
    void* data = al_malloc(pcm.size() * sizeof(int16_t));
    std::memcpy(data, pcm.data(), pcm.size() * sizeof(int16_t));
    // The final true gives data to the sample, so al_destroy_sample frees it; if creation fails it
    // is still ours to free.
    ALLEGRO_SAMPLE* sample = al_create_sample(data, pcm.size(), sampleRate, ALLEGRO_AUDIO_DEPTH_INT16,
                                              ALLEGRO_CHANNEL_CONF_1, true);
    if (!sample) {
        al_free(data);
        return false;
    }
    const bool ok = al_save_sample(path.c_str(), sample);
    al_destroy_sample(sample);
    return ok;
}

namespace {

// Any fixed number will do; a random one would change the file on every run.
constexpr int kStreamSerial = 0x44425400;

// Without flush, libogg hands out a page only once enough data has gathered; with it, the
// remainder comes out too.
bool writePages(std::FILE* f, ogg_stream_state& os, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        if (std::fwrite(page.header, 1, page.header_len, f) != static_cast<size_t>(page.header_len)) return false;
        if (std::fwrite(page.body, 1, page.body_len, f) != static_cast<size_t>(page.body_len)) return false;
    }
    return true;
}

}  // namespace

bool writeOgg(const std::string& path, const std::vector<int16_t>& pcm, unsigned sampleRate, float quality,
              const std::string& title) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, sampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, kStreamSerial);

    // Decoders need these three packets first and in this order.
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    bool ok = writePages(f, os, true);  // audio starts on a fresh page

    const size_t chunk = 4096;
    // One extra pass follows the last samples: 10000 samples go in as 4096, 4096, 1808 and then 0.
    for (size_t from = 0; ok; from += chunk) {
        const size_t n = from < pcm.size() ? std::min(chunk, pcm.size() - from) : 0;
        if (n == 0) {
            // Zero tells the encoder that the input has ended, so it releases its remaining
            // blocks.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) in[0][i] = pcm[from + i] / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is taken here because the bitrate calls below deliver it.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                ok = ok && writePages(f, os, false);
            }
        }
        if (n == 0) break;
    }
    ok = ok && writePages(f, os, true);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose comes first so that the file is closed even after a failure, and a failed last write
    // counts.
    return std::fclose(f) == 0 && ok;
}
