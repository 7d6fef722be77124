# Sources that build on their own in a unity build (CMAKE_UNITY_BUILD), each with the reason.
set(QLX_UNITY_EXCLUDED
  # DirCloser, also in platform/linux/DirectoryListing.cpp.
  platform/linux/ProcessList.cpp
  # kChannelLevel, also in engine/core/log/Log.cpp.
  engine/core/log/LogTargetPlain.cpp
  # IsDigit, also in engine/core/text/FormatText.cpp.
  engine/core/text/Parsing.cpp
  # kWhite, also in engine/scene/repository/NodeElementReader.cpp.
  engine/scene/repository/PanelElementReader.cpp
  # kPi, also in tests/engine/core/base/Vector2Test.cpp.
  tests/engine/core/base/Vector3fTest.cpp
  # Contents, also in tests/engine/core/files/ByteStreamTest.cpp.
  tests/engine/core/files/MemoryFileTest.cpp
  # ReadAll, also in tests/engine/core/files/ReplaceFileTest.cpp.
  tests/engine/core/files/ResourcePackTableTest.cpp
  tests/engine/core/log/LogTargetFileTest.cpp
  tests/engine/core/system/RunProgramTest.cpp
  # kMusic, also in tests/engine/core/sound/SoundHookQueueTest.cpp; SoundManagerTest.cpp also names its
  # fixture SoundManager.
  tests/engine/core/sound/SoundManagerTest.cpp
  tests/engine/core/sound/SoundMixerTest.cpp
  tests/engine/core/sound/SoundPlaylistTest.cpp
  # OwnExecutable, also in tests/engine/core/system/ExePathTest.cpp.
  tests/engine/core/system/ProcessHelpersTest.cpp
  # Probe, also in tests/engine/core/base/IntrusivePtrTest.cpp.
  tests/engine/core/tasks/TaskManagerTest.cpp
  # Rgb and its operator<<: FrameCapture.h and GlRendererFixture.h each define them.
  tests/engine/scene/graph/FrameCapture.cpp
  tests/engine/scene/render/GlQuadTest.cpp
  tests/engine/scene/render/GlTextureTest.cpp
  # kBackground, also in tests/engine/scene/panel/GuiPanelNodeTest.cpp.
  tests/engine/scene/panel/PanelPixelsTest.cpp
  # Its fixture NodeCompound hides the class of the same name from the other tests.
  tests/engine/scene/panel/NodeCompoundTest.cpp
  # Narrow, also in tests/engine/scene/text/LineCodeStreamTest.cpp (with another parameter type).
  tests/engine/scene/text/StripLinkMarkupTest.cpp
  tests/engine/scene/text/StripMarkupTest.cpp
  # Bench and ChatText, also in bench/GuiTextBench.cpp.
  bench/RichTextBench.cpp
  # kBlocked, also in bench/battle_map/BenchGrids.cpp.
  bench/battle_map/AstarBaseline.cpp
)

# Marks the excluded sources in every folder that defines targets; call once, after the last add_subdirectory.
function(qlx_apply_unity_exclusions)
  set(folders ${CMAKE_SOURCE_DIR})
  set(pending ${CMAKE_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending folder)
    get_directory_property(children DIRECTORY ${folder} SUBDIRECTORIES)
    list(APPEND folders ${children})
    list(APPEND pending ${children})
  endwhile()
  list(TRANSFORM QLX_UNITY_EXCLUDED PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE files)
  set_source_files_properties(${files} DIRECTORY ${folders} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
