/*
 * Hands out the process-wide audio output: the pointer last given to Install, or a recording back
 * end built when first needed.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/RecordingAudioBackend.h"

namespace engine {
namespace {

AudioBackend* g_installed = nullptr;

RecordingAudioBackend& BuiltIn() {
    static RecordingAudioBackend backend;
    return backend;
}

}  // namespace

AudioBackend& AudioBackend::Current() { return g_installed ? *g_installed : BuiltIn(); }

void AudioBackend::Install(AudioBackend* backend) { g_installed = backend; }

}  // namespace engine
