package com.zelkiana.game;

import android.app.Activity;
import android.util.Log;
import com.zelkiana.engine.EngineNatives;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * Android 13's back callback (android.window.OnBackInvokedCallback), reached by reflection since
 * the app compiles against its minimum API. While it is registered the system gives the back
 * gesture to the game as the back key; without it the system takes the app to the background.
 * UI thread only.
 */
final class BackInvokedCallbacks {
  private static final String TAG = "ZelkianaBack";
  private static final int PRIORITY_DEFAULT = 0;
  private final Activity activity;
  private Object dispatcher;
  private Class<?> callbackType;
  private Object callback;
  private boolean registered;

  BackInvokedCallbacks(Activity activity) {
    this.activity = activity;
  }

  private boolean ready() {
    if (callback != null) return true;
    try {
      callbackType = Class.forName("android.window.OnBackInvokedCallback");
      dispatcher = Activity.class.getMethod("getOnBackInvokedDispatcher").invoke(activity);
      callback = Proxy.newProxyInstance(callbackType.getClassLoader(),
          new Class<?>[] {callbackType}, (proxy, method, args) -> {
            switch (method.getName()) {
              case "onBackInvoked":
                // The gesture is one press and release of the back key.
                EngineNatives.key(EngineNatives.KEYCODE_BACK, true);
                EngineNatives.key(EngineNatives.KEYCODE_BACK, false);
                return null;
              case "equals":
                return proxy == args[0];
              case "hashCode":
                return System.identityHashCode(proxy);
              case "toString":
                return "the game's back callback";
              default:
                return null;
            }
          });
      return true;
    } catch (ReflectiveOperationException | RuntimeException e) {
      Log.w(TAG, "no back callback: " + e);
      return false;
    }
  }

  void register() {
    if (registered || !ready()) return;
    try {
      Method add = dispatcher.getClass().getMethod(
          "registerOnBackInvokedCallback", int.class, callbackType);
      add.invoke(dispatcher, PRIORITY_DEFAULT, callback);
      registered = true;
    } catch (ReflectiveOperationException | RuntimeException e) {
      Log.w(TAG, "cannot register the back callback: " + e);
    }
  }

  void unregister() {
    if (!registered) return;
    try {
      dispatcher.getClass().getMethod("unregisterOnBackInvokedCallback", callbackType)
          .invoke(dispatcher, callback);
    } catch (ReflectiveOperationException | RuntimeException e) {
      Log.w(TAG, "cannot remove the back callback: " + e);
    }
    registered = false;
  }
}
