/*
 * Decodes the sample sounds with the real SDL_mixer, without needing a sound device. The fixture
 * opens the mixer for each test, and the files are read from data/sound relative to the working
 * folder.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/DummyAudio.h"

namespace {

namespace fs = std::filesystem;

// Opens the mixer on SDL's dummy driver for one test.
class SampleSounds : public testing::Test {
 protected:
  void SetUp() override {
    // The driver has to be chosen before the device is opened.
    qlx::test::UseDummyAudioDriver();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048), 0) << SDL_GetError();
    // Mix_Init answers a bit mask of the decoders it has, so the OGG bit is tested and not the
    // whole value.
    ASSERT_NE(Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG, 0) << SDL_GetError();
  }
  void TearDown() override {
    Mix_Quit();
    Mix_CloseAudio();
  }
};

std::vector<fs::path> SoundFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator("data/sound")) {
    if (entry.is_regular_file() && entry.path().extension() == ".ogg") files.push_back(entry.path());
  }
  return files;
}

TEST_F(SampleSounds, EveryFileDecodes) {
  const std::vector<fs::path> files = SoundFiles();
  // The fixed count also catches an empty folder, with which the loop below would pass without
  // checking anything.
  ASSERT_EQ(files.size(), 65u) << "the build writes the sample sounds into data/sound";
  for (const fs::path& file : files) {
    // Despite its name this call reads OGG too; it converts to the opened device's format, so the
    // mixer must be open.
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    ASSERT_NE(chunk, nullptr) << file << ": " << SDL_GetError();
    EXPECT_GT(chunk->alen, 0u) << file;
    Mix_FreeChunk(chunk);
  }
}

TEST_F(SampleSounds, StreamsLastAsTheirProfilesSay) {
  // The sample preload.xml gives each stream "0:04".
  const std::map<std::string, double> durations = {
      {"data/sound/music/menu_1.ogg", 4.0},
      {"data/sound/music/menu_2.ogg", 4.0},
      {"data/sound/music/combat_1.ogg", 4.0},
  };
  for (const auto& [path, seconds] : durations) {
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    ASSERT_NE(music, nullptr) << path << ": " << SDL_GetError();
    // Accepts 3.5 to 4.5 seconds; the negative value that stands for an unknown duration fails as
    // well.
    EXPECT_NEAR(Mix_MusicDuration(music), seconds, 0.5) << path;
    Mix_FreeMusic(music);
  }
}

}  // namespace
