// Writes the sample sounds of data/sound: short clicks and 4-second chord "music", 44.1 kHz stereo Vorbis.
// A fixed stream serial number and fixed encoder settings keep the files identical between builds.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Used for rendering and for the encoder, so pitch and length stay right if it changes.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// One sine wave: its frequency in hertz and its peak level. The levels of a sound's voices add up,
// so their sum should stay below 1.0, the full scale of the encoder; game_win.ogg, for example,
// can reach 0.7.
struct Voice {
  double frequency;
  double amplitude;
};

struct SoundSpec {
  const char* path;
  double seconds;
  std::vector<Voice> voices;
  double decay;  // per second; 0 keeps the level
};

// Sums the voices into one mono channel, then applies the decay and the two edge ramps. Without
// voices the result is silence of the requested length.
std::vector<float> Render(const SoundSpec& spec) {
  // Fractions of a frame are dropped; 0.5 s gives 22050 frames.
  const int frames = static_cast<int>(spec.seconds * kRate);
  std::vector<float> samples(static_cast<size_t>(frames));
  const int edge = kRate / 200;  // 5 ms ramps avoid clicks at both ends
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double value = 0.0;
    for (const Voice& voice : spec.voices)
      value += voice.amplitude * std::sin(2.0 * kPi * voice.frequency * t);
    // With a decay of 30, as in mouseclick.ogg, the level falls to exp(-3), about 5 %, after 0.1
    // s.
    if (spec.decay > 0.0) value *= std::exp(-spec.decay * t);
    // The ramp is 220 samples long, because 44100 / 200 is an integer division. Sample 0 is
    // silent, sample 110 is at half level and sample 220 at full level.
    if (i < edge) value *= static_cast<double>(i) / edge;
    // The closing ramp ends at 1/220 on the last sample. Both ramps together take less than 440
    // samples, well within the shortest sound of 0.05 s.
    if (frames - i < edge) value *= static_cast<double>(frames - i) / edge;
    samples[static_cast<size_t>(i)] = static_cast<float>(value);
  }
  return samples;
}

// Writes the pages the stream can give now. With flush set, waiting packets are forced out even
// when they do not fill a page; without it, libogg holds them back until a page is worth writing.
// The result is the state of the output file.
bool WritePages(std::ofstream& out, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) != 0 : ogg_stream_pageout(&stream, &page) != 0) {
    // Header and body point into memory owned by the stream, so they are written before the next
    // page is requested.
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  }
  return static_cast<bool>(out);
}

// Encodes the mono samples as a two-channel file. The output goes to a temporary file that
// replaces the target at the end, so a failure during encoding leaves an earlier target as it was.
bool Encode(const std::vector<float>& mono, const std::filesystem::path& target) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, kRate, 0.0f) != 0) {
    // Only the info structure has been set up at this point, so it is the only one to release.
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x51584C58);

  // Lies in the same folder as the target, which keeps the rename within one file system.
  const std::filesystem::path temporary = target.string() + ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  bool ok = static_cast<bool>(out);

  ogg_packet header, header_comment, header_code;
  // A decoder needs the three headers in this order: identification, comment, then codebooks.
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  // The flush ends the page after the headers, because Vorbis in Ogg requires audio to begin on a
  // fresh page.
  ok = ok && WritePages(out, stream, true);

  constexpr int kBlock = 1024;
  size_t offset = 0;
  bool ended = false;
  while (ok && !ended) {
    // The last block is shorter, and the pass after it has a count of 0: 4410 samples give four
    // blocks of 1024, one of 314 and then 0.
    const int count = static_cast<int>(std::min<size_t>(kBlock, mono.size() - offset));
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i) {
        // A quieter right side keeps the file truly stereo.
        buffer[0][i] = mono[offset + static_cast<size_t>(i)];
        buffer[1][i] = 0.9f * mono[offset + static_cast<size_t>(i)];
      }
      offset += static_cast<size_t>(count);
    }
    // A count of 0 tells the encoder that the input has ended. Without that call the last packet
    // would not carry the end-of-stream mark.
    vorbis_analysis_wrote(&dsp, count);
    // The encoder buffers its input, so one pass may yield no block or several.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is requested here, because the packets come from the bitrate manager in the loop
      // below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        ok = ok && WritePages(out, stream, false);
        if (packet.e_o_s != 0) ended = true;
      }
    }
    // Ends the loop after the closing pass even if no packet was marked as the last.
    if (count == 0) ended = true;
  }
  // Writes the packets that were still waiting for a full page.
  ok = ok && WritePages(out, stream, true);
  // Closing writes out the buffered data, so the check that follows also catches a disk that fills
  // up late. The file must also be closed before the rename, which Windows can refuse for an open
  // file.
  out.close();
  ok = ok && static_cast<bool>(out);

  // Released in reverse order of setup: the block refers to the DSP state, and that state refers
  // to the info, which therefore goes last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);

  std::error_code error;
  // An existing target is replaced.
  if (ok) std::filesystem::rename(temporary, target, error);
  if (!ok || error) {
    // The error from the removal is not looked at, since the answer is false either way.
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mksound <output folder>\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  // Each row gives path, seconds, voices as frequency and amplitude, and decay. Rows with empty
  // voices produce short silent files. Voices of equal frequency simply add: the two at 440 Hz in
  // the draw sound act as one of amplitude 0.4.
  const std::vector<SoundSpec> sounds = {
      {"mouseclick.ogg", 0.1, {{2000.0, 0.5}}, 30.0},
      {"mouseover.ogg", 0.15, {{1200.0, 0.4}}, 20.0},
      {"door_open_1.ogg", 0.2, {{220.0, 0.4}, {330.0, 0.2}}, 10.0},
      {"door_open_2.ogg", 0.25, {{196.0, 0.4}, {294.0, 0.2}}, 10.0},
      {"door_open_3.ogg", 0.3, {{175.0, 0.4}, {262.0, 0.2}}, 10.0},
      {"music/menu_1.ogg", 4.0, {{261.63, 0.2}, {329.63, 0.15}, {392.0, 0.15}}, 0.0},
      {"music/menu_2.ogg", 4.0, {{220.0, 0.2}, {261.63, 0.15}, {329.63, 0.15}}, 0.0},
      {"music/combat_1.ogg", 4.0, {{146.83, 0.2}, {174.61, 0.15}, {220.0, 0.15}}, 0.0},
      {"armorbroken.ogg", 0.1, {}, 0.0},
      {"leave.ogg", 0.1, {}, 0.0},
      {"arfa.ogg", 0.1, {}, 0.0},
      {"player_enter_game.ogg", 0.3, {{523.25, 0.3}, {659.25, 0.2}}, 8.0},
      {"message_system.ogg", 0.15, {{880.0, 0.3}}, 15.0},
      {"message_private.ogg", 0.2, {{987.77, 0.3}, {1318.5, 0.15}}, 12.0},
      {"counter.ogg", 0.12, {{1567.98, 0.3}, {2093.0, 0.15}}, 25.0},
      {"exchange_complete.ogg", 0.3, {{659.25, 0.3}, {783.99, 0.2}}, 8.0},
      {"exchange_failed.ogg", 0.3, {{329.63, 0.3}, {311.13, 0.2}}, 8.0},
      {"tabsheet_changed.ogg", 0.1, {{739.99, 0.3}}, 20.0},
      {"game_win.ogg", 0.5, {{523.25, 0.3}, {659.25, 0.2}, {783.99, 0.2}}, 4.0},
      {"game_lose.ogg", 0.5, {{293.66, 0.3}, {246.94, 0.2}}, 4.0},
      {"counter2.ogg", 0.08, {{1174.66, 0.25}}, 30.0},
      {"enter_combat.ogg", 0.3, {{392.0, 0.3}, {587.33, 0.2}}, 8.0},
      {"stuffget.ogg", 0.1, {{880.0, 0.3}}, 25.0},
      {"stuffput.ogg", 0.1, {{659.25, 0.3}}, 25.0},
      {"stuffdropped.ogg", 0.15, {{246.94, 0.3}}, 15.0},
      {"step_1.ogg", 0.08, {{110.0, 0.3}}, 40.0},
      {"step_2.ogg", 0.08, {{98.0, 0.3}}, 40.0},
      {"unit_eliminated.ogg", 0.4, {{196.0, 0.3}, {146.83, 0.2}}, 6.0},
      {"invite.ogg", 0.35, {{783.99, 0.3}, {1046.5, 0.2}}, 10.0},
      {"beep.ogg", 0.1, {{1760.0, 0.3}}, 20.0},
      {"combatstarted.ogg", 0.4, {{392.0, 0.3}, {523.25, 0.2}, {659.25, 0.15}}, 6.0},
      {"startround.ogg", 0.25, {{587.33, 0.3}, {880.0, 0.2}}, 10.0},
      {"lookedenemy.ogg", 0.25, {{440.0, 0.3}, {415.3, 0.2}}, 10.0},
      {"lookedcontainer.ogg", 0.2, {{698.46, 0.3}, {880.0, 0.15}}, 12.0},
      {"open_inventory.ogg", 0.15, {{392.0, 0.25}, {493.88, 0.15}}, 15.0},
      {"bonus3.ogg", 0.4, {{587.33, 0.3}, {739.99, 0.2}, {880.0, 0.15}}, 6.0},
      {"ambient/wind.ogg", 1.0, {{82.41, 0.15}, {110.0, 0.1}}, 1.0},
      {"ambient/birds.ogg", 0.6, {{2637.0, 0.2}, {3135.96, 0.1}}, 5.0},
      {"bird_parrot.ogg", 0.2, {{1975.5, 0.3}, {2349.3, 0.15}}, 12.0},
      {"bird_raven.ogg", 0.2, {{440.0, 0.3}, {370.0, 0.15}}, 12.0},
      {"bird_gull.ogg", 0.2, {{1318.5, 0.3}, {1174.7, 0.15}}, 12.0},
      {"bird_eagle.ogg", 0.2, {{1567.98, 0.3}, {1396.9, 0.15}}, 12.0},
      {"bird_cricket.ogg", 0.2, {{4186.0, 0.3}, {3951.1, 0.15}}, 12.0},
      {"bird_owl.ogg", 0.2, {{349.2, 0.3}, {293.7, 0.15}}, 12.0},
      {"switchweapon.ogg", 0.1, {{880.0, 0.3}, {1174.7, 0.15}}, 30.0},
      {"usearmor.ogg", 0.15, {{196.0, 0.3}, {261.63, 0.15}}, 15.0},
      {"useweapon.ogg", 0.12, {{329.63, 0.3}, {440.0, 0.15}}, 20.0},
      {"upgradestuff.ogg", 0.25, {{659.25, 0.3}, {987.77, 0.2}}, 10.0},
      {"bonus2.ogg", 0.3, {{659.25, 0.3}, {880.0, 0.2}}, 8.0},
      {"bonus4.ogg", 0.3, {{698.46, 0.3}, {1046.5, 0.2}}, 8.0},
      {"damage_poison.ogg", 0.2, {{277.18, 0.3}, {207.65, 0.2}}, 12.0},
      {"damage_critical.ogg", 0.25, {{155.56, 0.35}, {116.54, 0.25}}, 10.0},
      {"damage_shock.ogg", 0.2, {{1244.5, 0.3}, {1661.2, 0.15}}, 14.0},
      {"damage_blind.ogg", 0.2, {{830.61, 0.3}, {622.25, 0.15}}, 14.0},
      {"trap_placed.ogg", 0.15, {{329.63, 0.3}, {440.0, 0.15}}, 18.0},
      {"medikit_1.ogg", 0.25, {{440.0, 0.3}, {554.37, 0.2}}, 10.0},
      {"window_moves_in.ogg", 0.15, {{523.25, 0.25}, {698.46, 0.15}}, 18.0},
      {"weaponbroken.ogg", 0.25, {{233.08, 0.3}, {174.61, 0.2}}, 12.0},
      {"bonus1.ogg", 0.3, {{523.25, 0.3}, {783.99, 0.2}}, 8.0},
      {"sm/slotmachine-start.ogg", 0.3, {{523.25, 0.3}, {783.99, 0.2}}, 10.0},
      {"sm/slotmachine-spin.ogg", 0.05, {{1318.5, 0.25}}, 40.0},
      {"sm/slotmachine-stop.ogg", 0.1, {{196.0, 0.35}, {392.0, 0.15}}, 25.0},
      {"sm/slotmachine-lost.ogg", 0.5, {{293.66, 0.3}, {233.08, 0.2}}, 5.0},
      {"sm/slotmachine-draw.ogg", 0.4, {{440.0, 0.3}, {440.0, 0.1}}, 6.0},
      {"sm/slotmachine-win.ogg", 0.6, {{523.25, 0.3}, {659.25, 0.2}, {1046.5, 0.2}}, 4.0},
  };
  for (const SoundSpec& sound : sounds) {
    const std::filesystem::path target = root / sound.path;
    std::error_code error;
    // Some paths have a subfolder, such as "music" or "sm". A failure here is not reported by
    // itself; it shows when Encode cannot open its temporary file.
    std::filesystem::create_directories(target.parent_path(), error);
    if (!Encode(Render(sound), target)) {
      std::fprintf(stderr, "mksound: cannot write %s\n", target.string().c_str());
      // Stops at the first failure; the sounds written before it stay in place.
      return 1;
    }
  }
  return 0;
}
