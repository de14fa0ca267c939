package com.zelkiana.game.logic;

/** The store page the "More" button opens: the app's own listing, named by its package. */
public final class StoreLink {
  private StoreLink() {}

  /** The Play Store app's address of the listing. */
  public static String marketUri(String packageName) {
    return "market://details?id=" + packageName;
  }

  /** The web address, for a device without the Play Store app. */
  public static String webUri(String packageName) {
    return "https://play.google.com/store/apps/details?id=" + packageName;
  }
}
