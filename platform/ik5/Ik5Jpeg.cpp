// JPEG reading and writing of the file module, on libjpeg-turbo.
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/ik5/Ik5Codecs.h"
#include "platform/ik5/Ik5Dib.h"

namespace ik5 {
namespace {

// libjpeg's errors come back here by longjmp instead of ending the process;
// its messages are not printed. Warnings that mean lost or damaged image data
// end the load the same way.
struct JpegErr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int damaged = 0;
    // The file ended without its end marker. Alone this loses nothing: a
    // file cut inside its image data also gets JWRN_HIT_MARKER (or
    // JWRN_MUST_RESYNC) as soon as the decoder needs bits that are not there.
    bool endMarkerMissing = false;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErr*>(cinfo->err)->jump, 1);
}

void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    JpegErr* err = reinterpret_cast<JpegErr*>(cinfo->err);
    if (level < 0) {
        switch (err->pub.msg_code) {
        case JWRN_JPEG_EOF:        // the file ends; libjpeg goes on as if at its end marker
            err->endMarkerMissing = true;
            break;
        case JWRN_HIT_MARKER:      // data cut short by a marker or the end of the file
        case JWRN_HUFF_BAD_CODE:   // undecodable entropy data
        case JWRN_MUST_RESYNC:
        case JWRN_BOGUS_PROGRESSION:
            // Lost or damaged image data: give up at once, as for an error
            // (a damaged large file would otherwise be decoded to the end).
            ++err->damaged;
            std::longjmp(err->jump, 1);
        default:
            break;
        }
        ++err->pub.num_warnings;
    }
}

void JpegOutputMessage(j_common_ptr) {}

void InitErr(JpegErr& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.emit_message = JpegEmitMessage;
    err.pub.output_message = JpegOutputMessage;
}

constexpr long kMaxDecoderMemory = 1L << 30;

struct LoadState {
    JpegErr err;
    jpeg_decompress_struct cinfo;
    BYTE* cmyk = nullptr;
};

// A file that ended without its end marker still holds its whole image
// when every coefficient got its data: a single scan decoded without missing
// bits, or a progressive file whose scans refined every coefficient of every
// component to full precision (a file cut between two scans fails here).
// Files of several sequential scans and arithmetic-coded files (whose
// decoder pads missing data silently) are refused.
bool WholeWithoutEndMarker(const jpeg_decompress_struct& ci)
{
    if (ci.arith_code)
        return false;
    if (!ci.progressive_mode)
        return !jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&ci));
    if (!ci.coef_bits)
        return false;
    for (int c = 0; c < ci.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (ci.coef_bits[c][k] != 0)
                return false;
    return true;
}

// What the decoder holds while it runs: every coefficient of a file of
// several scans (read whole before the first row), else a few rows of
// blocks.
size_t DecoderBytes(j_decompress_ptr ci)
{
    if (ci->progressive_mode || jpeg_has_multiple_scans(ci)) {
        size_t n = 0;
        for (int c = 0; c < ci->num_components; ++c)
            n += static_cast<size_t>(ci->comp_info[c].width_in_blocks + ci->max_h_samp_factor) *
                 static_cast<size_t>(ci->comp_info[c].height_in_blocks + ci->max_v_samp_factor) * sizeof(JBLOCK);
        return n;
    }
    return static_cast<size_t>(ci->image_width) * static_cast<size_t>(ci->num_components) * 64;
}

// Decodes into the sink, top row first; false (the sink told the reason or
// not) when the file is damaged, cut short or refused.
bool DecodeJpeg(std::FILE* f, RowSink& sink)
{
    // Heap state: nothing the jump returns to lives in a register.
    std::unique_ptr<LoadState> st(new LoadState());
    InitErr(st->err);
    st->cinfo.err = &st->err.pub;
    if (setjmp(st->err.jump)) {
        jpeg_destroy_decompress(&st->cinfo);
        std::free(st->cmyk);
        return false;
    }
    jpeg_create_decompress(&st->cinfo);
    // The decoder's own working memory (a progressive image keeps all its
    // coefficients) is capped too: beyond it the load fails.
    st->cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_stdio_src(&st->cinfo, f);
    jpeg_read_header(&st->cinfo, TRUE);

    jpeg_decompress_struct& ci = st->cinfo;
    if (!SizeAllowed(ci.image_width, ci.image_height)) {
        jpeg_destroy_decompress(&ci);
        return false;
    }
    int bits = 24;
    bool cmyk = false;
    bool inverted = false;
    switch (ci.jpeg_color_space) {
    case JCS_GRAYSCALE:
        ci.out_color_space = JCS_GRAYSCALE;
        bits = 8;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        ci.out_color_space = JCS_CMYK;
        cmyk = true;
        // Adobe applications store CMYK inverted (0 = full ink).
        inverted = ci.saw_Adobe_marker;
        break;
    default:
        ci.out_color_space = JCS_EXT_BGR;
        break;
    }
    if (!sink.Begin(static_cast<int>(ci.image_width), static_cast<int>(ci.image_height), bits, DecoderBytes(&ci)))
        std::longjmp(st->err.jump, 1);
    jpeg_start_decompress(&ci);
    // A file of several scans has been read whole by now: damage shows at
    // once, and so does a missing end (the refinement state is still there).
    if (st->err.damaged || (st->err.endMarkerMissing && !WholeWithoutEndMarker(ci)))
        std::longjmp(st->err.jump, 1);
    const int w = static_cast<int>(ci.output_width);
    if (cmyk) {
        st->cmyk = static_cast<BYTE*>(std::malloc(static_cast<size_t>(w) * 4));
        if (!st->cmyk)
            std::longjmp(st->err.jump, 1);
    }
    while (ci.output_scanline < ci.output_height) {
        const int y = static_cast<int>(ci.output_scanline);
        BYTE* dst = sink.Row(y);
        if (!dst)
            std::longjmp(st->err.jump, 1);
        JSAMPROW row = cmyk ? st->cmyk : dst;
        if (jpeg_read_scanlines(&ci, &row, 1) != 1 || st->err.damaged)
            std::longjmp(st->err.jump, 1);
        if (cmyk) {
            const BYTE* s = st->cmyk;
            for (int x = 0; x < w; ++x, s += 4, dst += 3) {
                int c = s[0], m = s[1], yy = s[2], k = s[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                dst[0] = static_cast<BYTE>(yy * k / 255);
                dst[1] = static_cast<BYTE>(m * k / 255);
                dst[2] = static_cast<BYTE>(c * k / 255);
            }
        }
        if (!sink.RowDone(y))
            std::longjmp(st->err.jump, 1);
    }
    // The end marker is looked for here at the latest.
    const bool whole = WholeWithoutEndMarker(ci);
    jpeg_finish_decompress(&ci);
    if (st->err.damaged || (st->err.endMarkerMissing && !whole))
        std::longjmp(st->err.jump, 1);
    jpeg_destroy_decompress(&ci);
    std::free(st->cmyk);
    st->cmyk = nullptr;
    return true;
}

// The rows straight into a packed bitmap (8 bits with a grey colour table
// for a grey file, else 24).
class DibSink : public RowSink {
public:
    ~DibSink() override { std::free(m_dib); }
    bool Begin(int w, int h, int bits, size_t) override
    {
        m_dib = AllocDib(w, h, bits);
        if (!m_dib)
            return false;
        if (bits == 8)
            SetGreyPalette(m_dib);
        m_height = h;
        return true;
    }
    BYTE* Row(int y) override { return ik5::Row(m_dib, m_height - 1 - y); }
    bool RowDone(int) override { return true; }
    void* Take()
    {
        void* dib = m_dib;
        m_dib = nullptr;
        return dib;
    }

private:
    void* m_dib = nullptr;
    int m_height = 0;
};

}  // namespace

void* LoadJpeg(std::FILE* f)
{
    DibSink sink;
    return DecodeJpeg(f, sink) ? sink.Take() : nullptr;
}

bool ReadJpegRows(std::FILE* f, RowSink& sink) { return DecodeJpeg(f, sink); }

bool SizeJpeg(std::FILE* f, int& w, int& h)
{
    std::unique_ptr<LoadState> st(new LoadState());
    InitErr(st->err);
    st->cinfo.err = &st->err.pub;
    if (setjmp(st->err.jump)) {
        jpeg_destroy_decompress(&st->cinfo);
        return false;
    }
    jpeg_create_decompress(&st->cinfo);
    jpeg_stdio_src(&st->cinfo, f);
    jpeg_read_header(&st->cinfo, TRUE);
    const bool ok = SizeAllowed(st->cinfo.image_width, st->cinfo.image_height);
    if (ok) {
        w = static_cast<int>(st->cinfo.image_width);
        h = static_cast<int>(st->cinfo.image_height);
    }
    jpeg_destroy_decompress(&st->cinfo);
    return ok;
}

namespace {
struct SaveState {
    JpegErr err;
    jpeg_compress_struct cinfo;
};
}  // namespace

bool SaveJpeg(std::FILE* f, void* dib, bool progressive, int quality)
{
    if (quality < 0)
        quality = 0;
    if (quality > 100)
        quality = 100;
    std::unique_ptr<SaveState> st(new SaveState());
    InitErr(st->err);
    st->cinfo.err = &st->err.pub;
    if (setjmp(st->err.jump)) {
        jpeg_destroy_compress(&st->cinfo);
        return false;
    }
    jpeg_create_compress(&st->cinfo);
    jpeg_compress_struct& ci = st->cinfo;
    jpeg_stdio_dest(&ci, f);
    const BITMAPINFOHEADER* hd = Header(dib);
    ci.image_width = static_cast<JDIMENSION>(hd->biWidth);
    ci.image_height = static_cast<JDIMENSION>(hd->biHeight);
    ci.input_components = 3;
    ci.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&ci);
    jpeg_set_quality(&ci, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&ci);
    jpeg_start_compress(&ci, TRUE);
    const int h = hd->biHeight;
    while (ci.next_scanline < ci.image_height) {
        JSAMPROW row = Row(dib, h - 1 - static_cast<int>(ci.next_scanline));
        jpeg_write_scanlines(&ci, &row, 1);
    }
    jpeg_finish_compress(&ci);
    jpeg_destroy_compress(&ci);
    return true;
}

}  // namespace ik5
