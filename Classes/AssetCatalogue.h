// The file names of the game's assets that are not item pictures (screens, menu
// bar, popups, particles, sounds, the doll skeleton, the make-up sheets), and the
// pattern helper of the catalogues ("%d" stands for an item number). Shared by the
// game and the asset generator, so it has no engine includes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace catalogue {

// Fills each "%d" of `pattern` with the next number, in order ("thumb_dress_ (%d).png"
// with 7 gives "thumb_dress_ (7).png"). Placeholders left without a number stay as
// written and surplus numbers are ignored, so a bad call cannot read past its inputs.
inline std::string FormatPattern(std::string_view pattern, std::initializer_list<int> numbers) {
  std::string out;
  out.reserve(pattern.size() + 8);
  auto next = numbers.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd' &&
        next != numbers.end()) {
      out += std::to_string(*next++);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

inline std::string FormatPattern(std::string_view pattern, int number) {
  return FormatPattern(pattern, {number});
}

// How many numbers a pattern takes.
constexpr int PatternSlots(std::string_view pattern) {
  int slots = 0;
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] == '%' && pattern[i + 1] == 'd') ++slots;
  }
  return slots;
}

// Whether row i of `rows` carries `first` + i in its `key` field: a table that
// is indexed by a code checks with it that its rows stand in code order.
template <class Row, std::size_t N, class Key>
constexpr bool RowsCarryTheirIndex(const Row (&rows)[N], Key Row::*key, int first = 0) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<int>(rows[i].*key) != first + static_cast<int>(i)) return false;
  }
  return true;
}

// A point in design or skeleton units.
struct Point {
  float x = 0;
  float y = 0;
};

// Backgrounds: design-sized pictures, item 1 is the default of every screen.
inline constexpr char kBackgroundPattern[] = "bg_ (%d).jpg";
inline constexpr int kBackgroundCount = 15;
inline constexpr int kDesignWidth = 768;
inline constexpr int kDesignHeight = 1024;

// Resource unpack splash.
inline constexpr char kSplashImage[] = "Default~ipad.png";

// Title screen.
inline constexpr char kTitleDollBody[] = "default_char.png";
inline constexpr char kTitleDollDressBack[] = "default_char_dress_back.png";
inline constexpr char kTitleDollHairBack[] = "default_char_hair_back.png";
inline constexpr char kTitleDollEyeOpen[] = "default_char_eye_open.png";
inline constexpr char kTitleDollEyeClose[] = "default_char_eye_close.png";
inline constexpr char kTitleDollHairFront[] = "default_char_hair_front.png";
inline constexpr char kTitleLogo[] = "default_title.png";
inline constexpr char kTitlePlayButton[] = "default_btn_play_normal.png";
inline constexpr char kTitleRateButton[] = "default_btn_rate_normal.png";
inline constexpr char kTitleMusicOnButton[] = "default_btn_music_on_normal.png";
inline constexpr char kTitleMusicOffButton[] = "default_btn_music_off_sel.png";

// Mode-select screen.
inline constexpr char kModeSelectBackground[] = "option_screen_bg.jpg";
inline constexpr char kModeSelectDressupButton[] = "btn_option_dressup.png";
inline constexpr char kModeSelectMakeupButton[] = "btn_option_makeup.png";
inline constexpr char kModeSelectHomeButton[] = "btn_option_home_normal.png";

// Loading screen and leave confirmation.
inline constexpr char kLoadingPattern[] = "loading_%d.png";
inline constexpr int kLoadingCount = 3;
inline constexpr char kLeaveDialog[] = "exit_game_bg.png";
inline constexpr char kLeaveYesButton[] = "btn_yes1.png";
inline constexpr char kLeaveNoButton[] = "btn_no1.png";

// Photo-saved popup.
inline constexpr char kPopupOverlay[] = "overlay.png";
inline constexpr char kPopupPanel[] = "bg_pop_up.png";
inline constexpr char kPopupOkButton[] = "btn_ok.png";

// Shared by both activities.
inline constexpr char kBottomOptionPanel[] = "option_panel_bottom.png";
inline constexpr char kSidePanel[] = "side_panel.png";
inline constexpr char kPageNextButton[] = "btn_game_next_normal.png";
inline constexpr char kPageBackButton[] = "btn_game_back_normal.png";
inline constexpr char kHandHint[] = "hand.png";
inline constexpr char kHueSliderBar[] = "hue_slider.png";
inline constexpr char kHueSliderThumb[] = "hue_slider_scroll_btn_normal.png";
// Page arrows: dimmed while there is no page their way, usable from kPageArrowUsable.
inline constexpr unsigned char kPageArrowShown = 255;
inline constexpr unsigned char kPageArrowDimmed = 150;
inline constexpr unsigned char kPageArrowUsable = 200;

// Activity menu bar.
inline constexpr char kMenuSettingsButton[] = "btn_game_settings_normal.png";
inline constexpr char kMenuHomeButton[] = "btn_game_menu_normal.png";
inline constexpr char kMenuShareButton[] = "btn_game_share_normal.png";
inline constexpr char kMenuPreviewButton[] = "btn_game_preview_normal.png";
inline constexpr char kMenuSaveButton[] = "btn_game_save_sel.png";
inline constexpr char kMenuMusicOnButton[] = "btn_game_music_on_normal.png";
inline constexpr char kMenuMusicOffButton[] = "btn_game_music_off_normal.png";

// Particle definitions and the picture they all draw.
inline constexpr char kParticleBackgroundSparkle[] = "bg_sparkle.plist";
inline constexpr char kParticleBackground[] = "bg.plist";
inline constexpr char kParticleModeSelect[] = "option_screen.plist";
inline constexpr char kParticleButtonChosen[] = "RightSel.plist";
inline constexpr char kParticleSparkle[] = "Sparkling.plist";
inline constexpr char kParticleSparkleDress[] = "SparklingDress.plist";
inline constexpr char kParticleSparkleBackground[] = "SparklingBg.plist";
inline constexpr char kParticleTrail[] = "MoveParticle.plist";
inline constexpr char kParticleTexture[] = "particle_sparkle.png";
inline constexpr char kParticleSoftTexture[] = "particle_glow.png";

// Sounds.
inline constexpr char kSoundClick[] = "btn_click.mp3";
inline constexpr char kSoundClickMain[] = "btn_click_main.mp3";
inline constexpr char kSoundObjectTap[] = "object_tap.mp3";
inline constexpr char kSoundParticle[] = "particle.mp3";
inline constexpr char kMusicBackground[] = "zelki_doll_bg.mp3";

// The dress-up doll skeleton.
inline constexpr char kSkeletonJson[] = "Zelki_char_ps.json";
inline constexpr char kSkeletonAtlas[] = "Zelki_char_ps.atlas";
inline constexpr char kSkeletonAtlasPage[] = "Zelki_char_ps.png";
inline constexpr char kSkeletonIdleAnimation[] = "still";

// The make-up texture sheets: frame index and encrypted texture, numbered 0..3.
inline constexpr char kMakeupSheetIndexPattern[] = "Zelki2Makeup-%d.plist";
inline constexpr char kMakeupSheetTexturePattern[] = "Zelki2Makeup-%d.pvr.ccz";
inline constexpr int kMakeupSheetCount = 4;

// Every asset with a fixed name (item pictures come from the catalogue tables).
inline constexpr std::string_view kFixedAssets[] = {kSplashImage,
                                                    kTitleDollBody,
                                                    kTitleDollDressBack,
                                                    kTitleDollHairBack,
                                                    kTitleDollEyeOpen,
                                                    kTitleDollEyeClose,
                                                    kTitleDollHairFront,
                                                    kTitleLogo,
                                                    kTitlePlayButton,
                                                    kTitleRateButton,
                                                    kTitleMusicOnButton,
                                                    kTitleMusicOffButton,
                                                    kModeSelectBackground,
                                                    kModeSelectDressupButton,
                                                    kModeSelectMakeupButton,
                                                    kModeSelectHomeButton,
                                                    "loading_1.png",
                                                    "loading_2.png",
                                                    "loading_3.png",
                                                    kLeaveDialog,
                                                    kLeaveYesButton,
                                                    kLeaveNoButton,
                                                    kPopupOverlay,
                                                    kPopupPanel,
                                                    kPopupOkButton,
                                                    kBottomOptionPanel,
                                                    kSidePanel,
                                                    kPageNextButton,
                                                    kPageBackButton,
                                                    kHandHint,
                                                    kHueSliderBar,
                                                    kHueSliderThumb,
                                                    kMenuSettingsButton,
                                                    kMenuHomeButton,
                                                    kMenuShareButton,
                                                    kMenuPreviewButton,
                                                    kMenuSaveButton,
                                                    kMenuMusicOnButton,
                                                    kMenuMusicOffButton,
                                                    kParticleBackgroundSparkle,
                                                    kParticleBackground,
                                                    kParticleModeSelect,
                                                    kParticleButtonChosen,
                                                    kParticleSparkle,
                                                    kParticleSparkleDress,
                                                    kParticleSparkleBackground,
                                                    kParticleTrail,
                                                    kParticleTexture,
                                                    kParticleSoftTexture,
                                                    kSoundClick,
                                                    kSoundClickMain,
                                                    kSoundObjectTap,
                                                    kSoundParticle,
                                                    kMusicBackground,
                                                    kSkeletonJson,
                                                    kSkeletonAtlas,
                                                    kSkeletonAtlasPage,
                                                    "Zelki2Makeup-0.plist",
                                                    "Zelki2Makeup-0.pvr.ccz",
                                                    "Zelki2Makeup-1.plist",
                                                    "Zelki2Makeup-1.pvr.ccz",
                                                    "Zelki2Makeup-2.plist",
                                                    "Zelki2Makeup-2.pvr.ccz",
                                                    "Zelki2Makeup-3.plist",
                                                    "Zelki2Makeup-3.pvr.ccz"};

}  // namespace catalogue
