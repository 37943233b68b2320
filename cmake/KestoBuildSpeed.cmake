# What keeps a clean build short as the code grows (ccache is set up in the top-level file).

# lld links the many test, benchmark and tool programs several times faster than the default
# linker; it is used when installed.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KESTO_LINKER_LLD)
if(KESTO_LINKER_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Programs keep their debug information compressed: uncompressed, the many test, benchmark and
# fuzz programs fill several gigabytes per build folder. Only the link changes, so compiled
# objects, and the compiler cache's hits, stay as they are.
check_linker_flag(CXX -Wl,--compress-debug-sections=zlib KESTO_LINKER_COMPRESSES_DEBUG)
if(KESTO_LINKER_COMPRESSES_DEBUG)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# Jumbo builds: the targets listed compile their sources in batches, each batch one translation
# unit, so the same heavy headers (the standard library, GoogleTest, Google Benchmark) are read
# once per batch instead of once per file. A target is listed once its sources share no
# file-local names: in a batch, anonymous namespaces and file-scope using-directives of its
# files meet. A file that cannot share a unit is marked with SKIP_UNITY_BUILD_INCLUSION below.
option(KESTO_JUMBO_BUILD "Compile the sources of the listed targets in batches (CMake unity builds)" ON)
# A batch size of 0 puts all of a target's sources in one unit: a build with it finds every
# clash a later file could bring into a batch, not only the ones today's batches meet.
set(KESTO_JUMBO_BATCH_SIZE 16 CACHE STRING "Sources per jumbo batch (0: one unit per target)")
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KESTO_JUMBO_BATCH_SIZE})
set(KESTO_JUMBO_TARGETS
    kesto_host kesto_foundation kesto_lintra kesto_shaders kesto_text kesto_platform kesto_gamecenter
    kesto_mono kesto_player kesto_bindings kesto_gfx kesto_shell
    kesto_classlibrary kesto_scripting_api kesto_image kesto_camera kesto_services
    kesto_game_sample kesto_json kesto_prefs kesto_tweenkit kesto_guikit kesto_engine
    kesto_reversi_level_check kesto_test_support
    kesto_game_reversi kesto_shader_assets kesto_renderers kesto_audiokit kesto_audio
    kesto_physicskit kesto_physics kesto_terrain kesto_animator kesto_kinetra_builder kesto_navigation kesto_navmesh_builder kesto_occlusion kesto_proceduraltextures kesto_fonts kesto_imgui kesto_ui test_ui
    test_foundation test_objects test_mono test_host test_player test_reversi
    test_lintra test_serialize test_platform test_text test_shaders test_gfx test_sample
    test_window test_reversi_levels
    test_camera test_imgui test_textures test_prefs test_classlibrary test_guikit
    test_bindings test_scripting_api test_renderers test_audio test_audiokit test_physics test_terrain test_animator test_navigation test_occlusion test_proceduraltextures
    bench_behaviours bench_bindings bench_navigation bench_gfx bench_imgui bench_input bench_jobs bench_lintra bench_loading bench_math
    bench_player bench_playerloop bench_resources bench_reversi bench_scriptfields bench_scriptingmath
    bench_serialize
    kesto-data kesto-reversi-levels)
# Files that keep a unit of their own inside a jumbo target, as target:file: their file-local
# names or using-directives would meet another file's in a batch.
set(KESTO_JUMBO_SOLO_FILES
    test_sample:Tests/Sample/ContentRunTests.cpp
    test_sample:Tests/Sample/WindowedGameRun.cpp
    test_sample:Tests/Window/VirtualDisplay.cpp
    test_sample:Tests/Window/ShownWindow.cpp
    test_foundation:Tests/Foundation/Geometry/PolygonClippingTests.cpp
    test_foundation:Tests/Foundation/Memory/KestoDefaultAllocatorTests.cpp
    test_foundation:Tests/Foundation/Memory/StackAllocatorTests.cpp
    test_foundation:Tests/Foundation/Memory/IphoneNewLabelAllocatorTests.cpp
    test_foundation:Tests/Foundation/Memory/SmallBlockHeapTests.cpp
    test_host:Tests/Host/HostURLLoaderTests.cpp
    test_mono:Tests/Mono/ScriptFieldTypeTreeRemapTests.cpp
    test_mono:Tests/Mono/ScriptingBackendTests.cpp
    test_mono:Tests/Mono/ScriptFieldTestClasses.cpp
    test_objects:Tests/Objects/ComponentRequirementTests.cpp
    test_objects:Tests/Objects/GlobalCallbackTests.cpp
    test_player:Tests/Player/PlayerStartupTests.cpp
    test_reversi:Tests/Reversi/ReversiBoardTests.cpp)

# Called once every target exists.
function(kesto_apply_jumbo_builds)
  if(NOT KESTO_JUMBO_BUILD)
    return()
  endif()
  foreach(target IN LISTS KESTO_JUMBO_TARGETS)
    if(TARGET ${target})
      set_property(TARGET ${target} PROPERTY UNITY_BUILD ON)
      # GCC warns when a type of a file's own uses its anonymous namespace (a test fixture and
      # its TEST_F cases) unless the file is the unit's main file, which no file of a batch is.
      target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
  endforeach()
  # The serialization sources built into kesto_objects keep their batches (unity groups); the
  # object model's own files, which share file-local names, stay one unit each.
  if(TARGET kesto_objects)
    set_property(TARGET kesto_objects PROPERTY UNITY_BUILD ON)
    set_property(TARGET kesto_objects PROPERTY UNITY_BUILD_MODE GROUP)
    target_compile_options(kesto_objects PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  foreach(entry IN LISTS KESTO_JUMBO_SOLO_FILES)
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 target)
    list(GET parts 1 file)
    if(TARGET ${target})
      set_property(SOURCE ${CMAKE_SOURCE_DIR}/${file} TARGET_DIRECTORY ${target} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
