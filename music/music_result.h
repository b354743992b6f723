#pragma once
// The music kit's result codes; the module player and the sync scan return them too.
#include <cstdint>

enum MusicResult : int32_t {
  kMusicOk = 0,
  kMusicFileNotFound,
  kMusicNotAModule,
  kMusicTruncatedModule,
  kMusicAudioDeviceFailure,
  kMusicOutOfMemory,
  kMusicNotPlaying,
  kMusicFileUnreadable,
};
