/* Writes the fixtures of the sound tests: Ogg Vorbis files of a 440 Hz
 * tone, 1 s at 22050 Hz, mono and stereo, and a WAV file of a 1000 Hz tone,
 * 0.5 s of 16-bit mono at 8000 Hz (whole periods, so that it loops without
 * a click). Build and run from this folder:
 *   cc make_test_sounds.c -lvorbisenc -lvorbis -logg -lm -o /tmp/mk && /tmp/mk */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <vorbis/vorbisenc.h>

static void write_pages(ogg_stream_state* os, FILE* f, int flush)
{
    ogg_page og;
    while (flush ? ogg_stream_flush(os, &og) : ogg_stream_pageout(os, &og)) {
        fwrite(og.header, 1, og.header_len, f);
        fwrite(og.body, 1, og.body_len, f);
    }
}

static int write_tone(const char* name, int channels, long rate, long frames)
{
    FILE* f = fopen(name, "wb");
    if (!f)
        return 1;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f))
        return 1;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    write_pages(&os, f, 1);

    float** buffer = vorbis_analysis_buffer(&vd, (int)frames);
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            buffer[c][i] = 0.5f * (float)sin(2.0 * M_PI * 440.0 * (double)i / (double)rate);
    vorbis_analysis_wrote(&vd, (int)frames);
    vorbis_analysis_wrote(&vd, 0);

    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, NULL);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
            ogg_stream_packetin(&os, &op);
            write_pages(&os, f, 0);
        }
    }
    write_pages(&os, f, 1);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    fclose(f);
    return 0;
}

static void put16(FILE* f, unsigned v)
{
    fputc((int)(v & 0xFF), f);
    fputc((int)((v >> 8) & 0xFF), f);
}

static void put32(FILE* f, unsigned long v)
{
    put16(f, (unsigned)(v & 0xFFFF));
    put16(f, (unsigned)((v >> 16) & 0xFFFF));
}

static int write_wav_tone(const char* name, double frequency, unsigned long rate, unsigned long frames)
{
    FILE* f = fopen(name, "wb");
    if (!f)
        return 1;
    fwrite("RIFF", 1, 4, f);
    put32(f, 36 + 2 * frames);
    fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1); /* PCM */
    put16(f, 1); /* mono */
    put32(f, rate);
    put32(f, 2 * rate);
    put16(f, 2);
    put16(f, 16);
    fwrite("data", 1, 4, f);
    put32(f, 2 * frames);
    for (unsigned long i = 0; i < frames; ++i)
        put16(f, (unsigned)(short)lrint(16000.0 * sin(2.0 * M_PI * frequency * (double)i / (double)rate)) & 0xFFFF);
    fclose(f);
    return 0;
}

int main(void)
{
    return write_tone("tone_mono_22050.ogg", 1, 22050, 22050)
        || write_tone("tone_stereo_22050.ogg", 2, 22050, 22050)
        || write_wav_tone("tone_1000_8000.wav", 1000.0, 8000, 4000);
}
