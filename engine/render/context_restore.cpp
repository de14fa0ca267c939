/*
 * Runs the steps that rebuild a device's GL objects in a fixed order and gathers their failure
 * counts in one report, which also picks the level of the log line.
 */
#include "engine/render/context_restore.h"

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader_program.h"
#include "engine/render/texture.h"

namespace zk {

RestoreReport RecreateDeviceObjects(RenderDevice& device) {
  // GlDevice's create calls return 0 while its lost flag is set, so this has to come first.
  device.OnContextRecreated();
  RestoreReport report;
  report.textures_failed = Texture::RestoreAll(&device);
  report.programs_failed = ShaderProgram::RestoreAll(&device);
  // After the textures: a target's colour texture takes its new handle here.
  report.targets_failed = RenderTexture::RestoreAll(&device);
  Logf(report.Ok() ? LogLevel::kInfo : LogLevel::kError, "engine",
       "GL context recreated: %zu textures, %zu programs, %zu targets failed",
       report.textures_failed, report.programs_failed, report.targets_failed);
  return report;
}

}  // namespace zk
